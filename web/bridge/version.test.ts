import { describe, expect, it } from 'vitest';
import { compareVersions, normalizeVersion, versionParts } from './version';

describe('normalizeVersion', () => {
  it.each([
    [undefined, ''],
    [null, ''],
    ['   ', ''],
    ['v2.6.4\nrelease notes', '2.6.4'],
    ['V2.6.4\r\nmore', '2.6.4'],
    ['  2.6.4  ', '2.6.4'],
    ['vv1', 'v1'],
    [263, '263'],
  ])('%j → %j', (input, expected) => {
    expect(normalizeVersion(input)).toBe(expected);
  });
});

describe('versionParts', () => {
  it.each([
    ['1', [1]],
    ['2.6.3.0', [2, 6, 3, 0]],
    ['2.6.3.0.1', null],
    ['2.7.0-beta', null],
    ['2..6', null],
    ['', null],
  ])('%j → %j', (input, expected) => {
    expect(versionParts(input)).toEqual(expected);
  });
});

describe('compareVersions', () => {
  it.each([
    ['2.6.3', '2.6.3.0', 0],
    ['2.10.0', '2.9.9', 1],
    ['2.6.4', 'v2.6.3', 1],
    ['2.6.3', '2.6.4', -1],
    ['2.7.0-beta', '2.6.3', 1],
    ['abc', 'abc', 0],
    ['2.6.3', '2.6.3-rc', -1],
  ])('%s vs %s → %i', (a, b, expected) => {
    expect(compareVersions(a, b)).toBe(expected);
  });
});
