// Documents and folders as the web UI syncs them, across a restart of the service.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { makeDataDir, removeDataDir, startService } from '../../../tests/e2e/lib/service.mjs';

describe('documents', () => {
  let dataDir;
  let service;
  let token;
  before(async () => {
    dataDir = await makeDataDir();
    service = await startService({ dataDir });
    token = await service.login('ivan');
  });
  after(async () => {
    await service.stop();
    await removeDataDir(dataDir);
  });

  it('saves documents and folder markers and lists them with times in milliseconds', async () => {
    const before = Date.now();
    const saved = await service.post(
      '/files/save',
      { username: 'ivan', filename: 'notes/today.md', content: '# Today\n' },
      { token },
    );
    assert.equal(saved.status, 200);
    assert.equal(saved.body.code, 200);
    await service.post(
      '/files/save',
      { username: 'ivan', filename: 'notes/', content: '{"meta":"folder"}' },
      { token },
    );
    // A marker sent as an object is kept as its JSON text, the form the lists compare against.
    await service.post(
      '/files/save',
      { username: 'ivan', filename: 'notes/deep/', content: { meta: 'folder' } },
      { token },
    );

    const { body } = await service.get('/files', { username: 'ivan' }, { token });
    assert.equal(body.code, 200);
    const byName = Object.fromEntries(body.data.files.map((file) => [file.name, file]));
    assert.deepEqual(Object.keys(byName).sort(), ['notes/', 'notes/deep/', 'notes/today.md']);
    assert.equal(byName['notes/'].content, '{"meta":"folder"}');
    assert.equal(byName['notes/deep/'].content, '{"meta":"folder"}');
    assert.equal(byName['notes/today.md'].content, '# Today\n');
    const modified = byName['notes/today.md'].last_modified;
    assert.ok(modified >= before - 1000 && modified <= Date.now() + 1000, `last_modified ${modified} is in ms`);
  });

  it('answers one document or 404, and overwrites on save', async () => {
    await service.post('/files/save', { username: 'ivan', filename: 'draft.md', content: 'one' }, { token });
    await service.post('/files/save', { username: 'ivan', filename: 'draft.md', content: 'two' }, { token });
    const found = await service.get('/files/content', { username: 'ivan', filename: 'draft.md' }, { token });
    assert.equal(found.body.data.content, 'two');
    assert.equal(typeof found.body.data.last_modified, 'number');
    const missing = await service.get('/files/content', { username: 'ivan', filename: 'nothing.md' }, { token });
    assert.equal(missing.status, 404);
    assert.equal(missing.body.code, 404);
  });

  it('deletes documents and folder markers; deleting a missing name still succeeds', async () => {
    await service.post('/files/save', { username: 'ivan', filename: 'old/', content: '{"meta":"folder"}' }, { token });
    await service.post('/files/save', { username: 'ivan', filename: 'old/a.md', content: 'a' }, { token });
    const marker = await service.post('/files/delete', { username: 'ivan', filename: 'old/' }, { token });
    assert.equal(marker.status, 200);
    assert.equal(marker.body.data.deleted, true);
    const names = (await service.get('/files', { username: 'ivan' }, { token })).body.data.files.map((f) => f.name);
    assert.ok(!names.includes('old/'));
    assert.ok(names.includes('old/a.md'), 'only the marker goes; documents are deleted one by one');
    const again = await service.post('/files/delete', { username: 'ivan', filename: 'old/' }, { token });
    assert.equal(again.status, 200);
    assert.equal(again.body.data.deleted, false);
  });

  it('accepts the token in the body for first uploads and page-leave beacons', async () => {
    const upload = await service.post('/files/save', {
      username: 'ivan',
      token,
      filename: 'new.md',
      content: 'first upload',
    });
    assert.equal(upload.body.code, 200);
    // A beacon's blob is typed application/json, with the charset a browser may add.
    const beacon = await service.post(
      '/files/save',
      { username: 'ivan', token, filename: 'new.md', content: 'left the page' },
      { headers: { 'Content-Type': 'application/json;charset=UTF-8' } },
    );
    assert.equal(beacon.body.code, 200);
    const found = await service.get('/files/content', { username: 'ivan', filename: 'new.md' }, { token });
    assert.equal(found.body.data.content, 'left the page');
  });

  it('lets the desktop page, which runs on its own scheme, call the API', async () => {
    const preflight = await fetch(`${service.api}/files/save`, {
      method: 'OPTIONS',
      headers: {
        Origin: 'quillory://localhost',
        'Access-Control-Request-Method': 'POST',
        'Access-Control-Request-Headers': 'authorization,content-type',
      },
    });
    assert.equal(preflight.status, 204);
    assert.equal(preflight.headers.get('access-control-allow-origin'), 'quillory://localhost');
    assert.match(preflight.headers.get('access-control-allow-headers'), /Authorization/);
    const listed = await fetch(`${service.api}/files?username=ivan`, {
      headers: { Authorization: `Bearer ${token}`, Origin: 'quillory://localhost' },
    });
    assert.equal(listed.headers.get('access-control-allow-origin'), 'quillory://localhost');
  });

  it('keeps everything across a restart', async () => {
    const beforeRestart = (await service.get('/files', { username: 'ivan' }, { token })).body.data.files;
    await service.stop();
    service = await startService({ dataDir });
    const afterRestart = await service.get('/files', { username: 'ivan' }, { token });
    assert.equal(afterRestart.body.code, 200, 'tokens survive a restart too');
    assert.deepEqual(afterRestart.body.data.files, beforeRestart);
  });
});
