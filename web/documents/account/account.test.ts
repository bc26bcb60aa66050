import { describe, expect, it } from 'vitest';
import { fieldHint, isValidPassword, isValidUsername } from './accountRules';
import { fallbackStrengthScore } from './passwordStrength';

describe('account rules', () => {
  it.each([
    ['abc', true],
    ['A1b2C3d4E5f6G7h8I9j0', true],
    ['ab', false],
    ['A1b2C3d4E5f6G7h8I9j0x', false],
    ['with space', false],
    ['名字abc', false],
    ['under_score', false],
  ])('user name %j → %s', (name, expected) => {
    expect(isValidUsername(name)).toBe(expected);
  });

  it.each([
    ['12345', false],
    ['123456', true],
    ['x'.repeat(30), true],
    ['x'.repeat(31), false],
  ])('password %j → %s', (password, expected) => {
    expect(isValidPassword(password)).toBe(expected);
  });

  it('live hints: the rule while empty, marked success when valid, the error text when not', () => {
    expect(fieldHint('username', '')).toEqual({ key: 'usernameRequirements', state: 'plain' });
    expect(fieldHint('username', 'alice')).toEqual({ key: 'usernameRequirements', state: 'success' });
    expect(fieldHint('username', 'a!')).toEqual({ key: 'usernameInvalid', state: 'error' });
    expect(fieldHint('password', '')).toEqual({ key: 'passwordRequirements', state: 'plain' });
    expect(fieldHint('password', 'secret1')).toEqual({ key: 'passwordRequirements', state: 'success' });
    expect(fieldHint('password', 'short')).toEqual({ key: 'passwordInvalid', state: 'error' });
  });
});

describe('fallback strength score', () => {
  it.each([
    ['abc', 0],
    ['abcdefgh', 1],
    ['abcdefghijkl', 2],
    ['Abcdefgh', 2],
    ['Abcdefgh1', 3],
    ['Abcdefghij1!', 4],
    ['abc!', 1],
    ['Éé1', 2],
    ['пароль-Пароль', 4],
  ])('%j → %i', (password, score) => {
    expect(fallbackStrengthScore(password)).toBe(score);
  });
});
