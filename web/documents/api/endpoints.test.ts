import { describe, expect, it } from 'vitest';
import { AnswerShapeError } from './decoding';
import { decodeUploadAnswer, ENDPOINTS, type Endpoint } from './endpoints';
import { resultOf } from './results';

// Answers as the service writes them (server/src/api/*.cpp), extra fields included.
const endpointNamed = (name: keyof typeof ENDPOINTS): Endpoint<unknown> => ENDPOINTS[name];

const SESSION = {
  token: 't1',
  username: 'ann',
  expires_at: 1,
  renewal_token: 'r1',
  renewal_expires_at: 2,
};

describe('decoders read the service answers', () => {
  it.each([
    ['login', SESSION, { token: 't1', renewalToken: 'r1' }],
    ['renew', { token: 't2' }, { token: 't2' }],
    ['changePassword', { ...SESSION, renewal_token: null }, { token: 't1' }],
    ['changePassword', { username: 'ann' }, null],
    [
      'listFiles',
      {
        files: [
          { name: 'a.md', content: 'A', last_modified: 7 },
          { name: 'old.md', lastModified: 9 },
          { name: 'b/', content: '{"meta":"folder"}' },
        ],
      },
      [
        { name: 'a.md', content: 'A', lastModified: 7 },
        { name: 'old.md', content: '', lastModified: 9 },
        { name: 'b/', content: '{"meta":"folder"}', lastModified: null },
      ],
    ],
    ['readFile', { name: 'a.md', content: 'A', last_modified: 7 }, { content: 'A', lastModified: 7 }],
    ['saveFile', { name: 'a.md', last_modified: 8 }, 8],
    ['deleteFile', { name: 'a.md', deleted: false }, null],
    [
      'listVersions',
      { history: [{ version_id: 3, timestamp: 5, size: 2, excerpt: 'hi' }], total: 1, offset: 0, limit: 50 },
      { versions: [{ version_id: 3, timestamp: 5, size: 2, excerpt: 'hi' }], total: 1 },
    ],
    ['readVersion', { version_id: 3, timestamp: 5, content: 'hi' }, 'hi'],
    [
      'listShares',
      {
        shares: [
          { filename: 'a.md', mode: 'edit', is_expired: 0 },
          { filename: 'b.md', mode: 'view', is_expired: true },
        ],
      },
      [
        { filename: 'a.md', mode: 'edit', isExpired: false },
        { filename: 'b.md', mode: 'view', isExpired: true },
      ],
    ],
    [
      'listUploads',
      [
        { name: 'ab.png', originalName: 'a b.png', url: '/uploads/ab.png', type: 'image/png', size: 3, createdAt: 1 },
        { name: 'cd', url: '/uploads/cd', size: 0 },
      ],
      [
        { name: 'ab.png', originalName: 'a b.png', url: '/uploads/ab.png', type: 'image/png', size: 3 },
        { name: 'cd', url: '/uploads/cd', size: 0 },
      ],
    ],
    ['deleteUpload', { name: 'ab.png' }, null],
  ] as const)('%s', (name, data, expected) => {
    expect(resultOf(endpointNamed(name), { code: 200, message: 'OK', data })).toEqual({
      ok: true,
      code: 200,
      message: 'OK',
      data: expected,
    });
  });

  it('a refusal keeps the code and message and reads no data', () => {
    expect(resultOf(ENDPOINTS.readFile, { code: 404, message: 'File not found on the server', data: null })).toEqual({
      ok: false,
      code: 404,
      message: 'File not found on the server',
    });
    expect(resultOf(ENDPOINTS.saveFile, { code: 500 })).toEqual({ ok: false, code: 500, message: '' });
  });
});

describe('a success of the wrong shape is an AnswerShapeError naming the endpoint and the field', () => {
  it.each([
    ['login', { username: 'ann' }, '/auth/login: token is undefined, not a string'],
    ['login', { token: '' }, '/auth/login: token is empty'],
    ['listFiles', { files: { 'a.md': 'A' } }, '/files: data.files is object, not an array'],
    ['listFiles', { files: ['a.md'] }, '/files: data.files[0] is string, not an object'],
    ['listFiles', { files: [{ name: 'a', last_modified: '7' }] }, '/files: data.files[0].last_modified is string'],
    ['readFile', null, '/files/content: data is null, not an object'],
    ['saveFile', { name: 'a.md' }, '/files/save: last_modified is undefined, not a number'],
    ['listVersions', { history: [], total: 'many' }, '/files/history/list: data.total is string'],
    ['listVersions', { history: [{ version_id: 1 }], total: 1 }, 'data.history[0].timestamp is undefined'],
    ['readVersion', [], '/files/history/version: data is an array, not an object'],
    ['listShares', { shares: [{ mode: 'edit' }] }, '/share/list: data.shares[0].filename is undefined'],
  ] as const)('%s with %j', (name, data, detail) => {
    const reading = () => resultOf(endpointNamed(name), { code: 200, message: 'OK', data });
    expect(reading).toThrow(AnswerShapeError);
    expect(reading).toThrow(detail);
  });
});

describe('the upload answer', () => {
  it.each([
    [{ success: true, count: 1, urls: ['/u/a.png'], message: 'ok' }, { urls: ['/u/a.png'] }],
    [{ success: false, message: 'too big' }, { refusal: 'too big' }],
    [{ success: 'yes' }, { refusal: '' }],
  ])('%j', (answer, expected) => {
    expect(decodeUploadAnswer(answer, '/external/upload')).toEqual(expected);
  });

  it.each([null, { success: true }, { success: true, urls: [3] }])('%j is a shape error', (answer) => {
    expect(() => decodeUploadAnswer(answer, '/external/upload')).toThrow(AnswerShapeError);
  });
});
