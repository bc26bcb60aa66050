// Malformed and hostile input gets a clear answer, loses nothing and leaves the service running.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { startService } from '../../../tests/e2e/lib/service.mjs';

describe('hostile input', () => {
  let service;
  let token;
  const save = (filename, content = 'x') =>
    service.post('/files/save', { username: 'oscar', filename, content }, { token });

  before(async () => {
    service = await startService();
    token = await service.login('oscar');
    await save('keep.md', 'must survive');
  });
  after(() => service.stop());

  it('answers broken bodies with 400 and a message', async () => {
    const cases = [
      ['not json at all', 'Request body is not valid JSON'],
      ['{"username": "oscar",', 'Request body is not valid JSON'],
      ['"a string"', 'Request body must be a JSON object'],
      ['['.repeat(100000) + ']'.repeat(100000), 'Request body is nested deeper than 64 levels'],
      ['{"username":"oscar","filename":"a.md","content":["a list"]}', "Field 'content' must be a string"],
      ['{"username":"oscar","content":"x"}', "Missing field 'filename'"],
    ];
    for (const [raw, message] of cases) {
      const answer = await service.post('/files/save', undefined, { token, raw });
      assert.equal(answer.status, 400, raw.slice(0, 40));
      assert.deepEqual(answer.body, { code: 400, message, data: null });
    }
  });

  it('refuses deeply nested content with 400 and keeps serving', async () => {
    const levels = 70000;
    const content = '{"a":'.repeat(levels) + '1' + '}'.repeat(levels);
    const raw = `{"username":"oscar","filename":"deep.md","content":${content}}`;
    const answer = await service.post('/files/save', undefined, { token, raw });
    assert.deepEqual(answer.body, { code: 400, message: 'Request body is nested deeper than 64 levels', data: null });
    assert.equal((await save('after-deep.md', 'still here')).status, 200);
    const folder = await service.post(
      '/files/save',
      { username: 'oscar', filename: 'f/', content: { meta: 'folder' } },
      { token },
    );
    assert.equal(folder.status, 200);
    const stored = await service.get('/files/content', { username: 'oscar', filename: 'f/' }, { token });
    assert.equal(stored.body.data.content, '{"meta":"folder"}');
  });

  it('refuses a body over the limit with 413', async () => {
    const huge = JSON.stringify({ username: 'oscar', filename: 'huge.md', content: 'x'.repeat(21 * 1024 * 1024) });
    const answer = await service.post('/files/save', undefined, { token, raw: huge });
    assert.equal(answer.status, 413);
    assert.equal(answer.body.code, 413);
    assert.match(answer.body.message, /larger than the limit/);
    assert.equal(
      (await service.get('/files/content', { username: 'oscar', filename: 'huge.md' }, { token })).status,
      404,
    );
  });

  it('refuses names that are unsafe elsewhere and says why', async () => {
    const cases = [
      ['../escape.md', 'File name contains a "." or ".." segment'],
      ['a/../../b.md', 'File name contains a "." or ".." segment'],
      ['nul\u0000byte.md', 'File name contains a control character'],
      ['new\nline.md', 'File name contains a control character'],
      ['n'.repeat(2000), 'File name is longer than 1024 bytes'],
      ['', 'File name is empty'],
    ];
    for (const [filename, message] of cases) {
      const answer = await save(filename);
      assert.equal(answer.status, 400, JSON.stringify(filename.slice(0, 30)));
      assert.equal(answer.body.message, message);
    }
  });

  it('stores names that look like SQL or markup exactly as given', async () => {
    const names = [
      "x'); DROP TABLE documents; --",
      'Robert"; DELETE FROM accounts; --.md',
      '<script>alert(1)</script>.md',
      '中文/笔记 📝.md',
      '%2e%2e/literal.md',
    ];
    for (const name of names) assert.equal((await save(name, `content of ${name}`)).body.code, 200, name);
    const files = (await service.get('/files', { username: 'oscar' }, { token })).body.data.files;
    for (const name of names) {
      const file = files.find((f) => f.name === name);
      assert.ok(file, `${name} is listed`);
      assert.equal(file.content, `content of ${name}`);
    }
    const fetched = await service.get('/files/content', { username: 'oscar', filename: names[0] }, { token });
    assert.equal(fetched.body.data.name, names[0]);
  });

  it('answers unknown endpoints, wrong methods and broken requests in JSON or plain HTTP', async () => {
    const unknown = await service.get('/does/not/exist');
    assert.equal(unknown.status, 404);
    assert.deepEqual(unknown.body, { code: 404, message: 'Unknown endpoint: GET /api/does/not/exist', data: null });
    const wrongMethod = await service.get('/files/save', {}, { token });
    assert.equal(wrongMethod.status, 405);
    assert.equal(wrongMethod.body.code, 405);

    const badEscape = await service.rawRequest(
      'GET /api/files?username=%zz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n',
    );
    assert.match(badEscape, /^HTTP\/1\.1 400 /);
    const hugeHeader = await service.rawRequest(
      `GET /api/files HTTP/1.1\r\nHost: x\r\nX-Big: ${'a'.repeat(64 * 1024)}\r\nConnection: close\r\n\r\n`,
    );
    assert.match(hugeHeader, /^HTTP\/1\.1 431 /);
    const garbage = await service.rawRequest('\u0001\u0002 nonsense\r\n\r\n');
    assert.match(garbage, /^HTTP\/1\.1 400 /);
  });

  it('is still serving and lost nothing', async () => {
    const kept = await service.get('/files/content', { username: 'oscar', filename: 'keep.md' }, { token });
    assert.equal(kept.body.data.content, 'must survive');
  });
});
