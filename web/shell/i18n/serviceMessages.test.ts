import { describe, expect, test } from 'vitest';
import { dictionaryText } from './i18n';
import { translateServiceMessage } from './serviceMessages';

const inChinese = (message: string) => translateServiceMessage(message, (key) => dictionaryText('zh', key)!);

describe('service messages', () => {
  test('known messages are shown in the interface language; anything else stays as it came', () => {
    const cases: [string, string][] = [
      ['Invalid username or password', '用户名或密码错误'],
      ['  Current password is incorrect\n', '当前密码不正确'],
      [
        'Too many failed logins for this account, please wait 87 seconds and try again',
        '该账号密码错误次数过多，请等待 87 秒后再试',
      ],
      ['Too many requests, please wait 3 seconds and try again', '请求过于频繁，请等待 3 秒后再试'],
      // Unknown or only similar: the service's own words are never hidden.
      ['Missing field filename', 'Missing field filename'],
      ['invalid username or password', 'invalid username or password'],
      ['Too many requests, please wait soon', 'Too many requests, please wait soon'],
      ['constructor', 'constructor'],
      ['', ''],
      ['用户名或密码错误', '用户名或密码错误'],
    ];
    expect(cases.map(([message]) => inChinese(message))).toEqual(cases.map(([, shown]) => shown));
  });

  test('in English the texts table words them too', () => {
    const english = (message: string) => translateServiceMessage(message, (key) => dictionaryText('en', key)!);
    expect(english('User already exists')).toBe('This username is already taken');
    expect(english('Too many requests, please wait 9 seconds and try again')).toBe(
      'Too many requests, please wait 9 seconds and try again',
    );
  });
});
