import { describe, expect, it } from 'vitest';
import { interpretAnswer } from './responses';
import { isTokenError } from './tokenErrors';

const PAGE = '<!DOCTYPE html>\n<html>\n  <body>   Not   Found </body></html>';

describe('interpretAnswer: pages instead of JSON', () => {
  it.each([
    [404, 'https://x.org/api/index.php/auth/login', '接口地址未找到(404)，请确认 API 路径是否为 /api/index.php'],
    [404, 'https://x.org/api/auth/login', '接口地址未找到(404)，请检查服务器 API 服务是否正常运行'],
    [500, 'https://x.org/api/files', '服务器内部错误(500)，请查看服务器或 api/error.log'],
    [502, 'https://x.org/api/files', '请求异常(502)'],
    [200, 'https://x.org/api/files', '接口返回了非 JSON 内容'],
  ])('status %i at %s', (status, url, reason) => {
    const { answer, rateLimited } = interpretAnswer(status, url, `  ${PAGE}\n`);
    expect(answer).toEqual({
      code: 500,
      message: `${reason}。响应预览: <!DOCTYPE html> <html> <body> Not Found </body></html>`,
    });
    expect(rateLimited).toBe(false);
  });

  it('a lower-case doctype is a page too', () => {
    expect(interpretAnswer(200, '', '<!doctype html><p>x</p>').answer.message).toMatch(/^接口返回了非 JSON 内容/);
  });

  it('the preview keeps the first 120 characters and marks a cut', () => {
    const body = `<p>${'a'.repeat(200)}</p>`;
    const message = interpretAnswer(404, '', body).answer.message!;
    const preview = message.split('。响应预览: ')[1]!;
    expect(preview).toBe(`${body.slice(0, 120)}...`);
    const short = interpretAnswer(404, '', `<p>${'a'.repeat(113)}</p>`).answer.message!;
    expect(short.endsWith('</p>')).toBe(true);
  });
});

describe('interpretAnswer: JSON', () => {
  it('returns the parsed object, extra fields included', () => {
    const body = JSON.stringify({ code: 200, message: 'ok', data: { token: 't' }, totalSize: 3 });
    expect(interpretAnswer(200, '', body)).toEqual({
      answer: { code: 200, message: 'ok', data: { token: 't' }, totalSize: 3 },
      rateLimited: false,
    });
  });

  it.each([
    [429, { code: 429, message: 'slow down' }],
    [200, { code: 429, message: 'slow down' }],
    [429, { code: 500, message: 'odd' }],
  ])('status %i with %j asks for the rate-limit notice and keeps the object', (status, body) => {
    expect(interpretAnswer(status, '', JSON.stringify(body))).toEqual({ answer: body, rateLimited: true });
  });

  it('broken JSON becomes a failure with the parser text', () => {
    const { answer } = interpretAnswer(200, '', '{"code": 200,');
    expect(answer.code).toBe(500);
    expect(answer.message).toMatch(/^响应解析失败: .+/);
    expect(answer.message).not.toBe('响应解析失败: 无效 JSON');
  });

  it('an empty body is broken JSON', () => {
    expect(interpretAnswer(204, '', '  ').answer.code).toBe(500);
  });

  it('JSON that is not an object still answers an object with a failure code', () => {
    expect(interpretAnswer(200, '', '42')).toEqual({ answer: { code: 500, data: 42 }, rateLimited: false });
    expect(interpretAnswer(200, '', 'null').answer.code).toBe(500);
  });
});

describe('isTokenError', () => {
  it.each([
    [{ code: 401, message: 'nope' }, true],
    [{ code: 403, message: 'Token验证失败' }, true],
    [{ code: 500, message: 'Token is invalid or expired, please log in again' }, true],
    [{ code: 500, message: 'bad token' }, true],
    [{ code: 500, message: '登录已过期' }, true],
    [{ code: 500, message: 'session expired' }, true],
    [{ code: 200, message: 'Saved' }, false],
    [{ code: 429, message: 'Too many requests, please wait 3 seconds and try again' }, false],
    [{ code: 500 }, false],
    [null, false],
    ['token', true],
    [new Error('Session expired'), true],
  ])('%j → %s', (answer, expected) => {
    expect(isTokenError(answer)).toBe(expected);
  });
});
