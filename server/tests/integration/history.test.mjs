// Version history: store, list, restore and delete, as the history dialog uses them.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { startService } from '../../../tests/e2e/lib/service.mjs';

describe('history', () => {
  let service;
  let token;
  const user = 'judy';
  const create = (filename, content) =>
    service.post('/files/history/create', { username: user, filename, content, timestamp: Date.now() }, { token });
  const list = async (filename) =>
    (await service.get('/files/history/list', { username: user, filename }, { token })).body.data.history;

  before(async () => {
    service = await startService();
    token = await service.login(user);
  });
  after(() => service.stop());

  it('lists versions newest first with id, time and content', async () => {
    for (const content of ['v1', 'v2', 'v3']) assert.equal((await create('a.md', content)).body.code, 200);
    await create('other.md', 'elsewhere');
    const history = await list('a.md');
    assert.deepEqual(
      history.map((v) => [v.version_id, v.content]),
      [
        [3, 'v3'],
        [2, 'v2'],
        [1, 'v1'],
      ],
    );
    assert.ok(history.every((v) => typeof v.timestamp === 'number' && !Number.isNaN(new Date(v.timestamp).getTime())));
    assert.deepEqual(await list('never.md'), []);
  });

  it('restores a version on the server without losing the text it replaces', async () => {
    await service.post('/files/save', { username: user, filename: 'r.md', content: 'draft' }, { token });
    await create('r.md', 'draft');
    await service.post('/files/save', { username: user, filename: 'r.md', content: 'typed later' }, { token });
    const restored = await service.post(
      '/files/history/restore',
      { username: user, filename: 'r.md', version_id: 1 },
      { token },
    );
    assert.equal(restored.body.code, 200);
    const current = await service.get('/files/content', { username: user, filename: 'r.md' }, { token });
    assert.equal(current.body.data.content, 'draft');
    assert.deepEqual(
      (await list('r.md')).map((v) => v.content),
      ['draft', 'typed later', 'draft'],
    );
    const missing = await service.post(
      '/files/history/restore',
      { username: user, filename: 'r.md', version_id: 99 },
      { token },
    );
    assert.equal(missing.status, 404);
  });

  it('deletes one version, a selection, or all of them with version_id 0', async () => {
    for (const content of ['d1', 'd2', 'd3', 'd4', 'd5']) await create('d.md', content);
    const one = await service.post(
      '/files/history/delete',
      { username: user, filename: 'd.md', version_id: 5 },
      { token },
    );
    assert.equal(one.body.code, 200);
    const some = await service.post(
      '/files/history/delete',
      { username: user, filename: 'd.md', version_ids: [1, 3] },
      { token },
    );
    assert.equal(some.body.data.deleted, 2);
    assert.deepEqual(
      (await list('d.md')).map((v) => v.version_id),
      [4, 2],
    );
    const gone = await service.post(
      '/files/history/delete',
      { username: user, filename: 'd.md', version_id: 5 },
      { token },
    );
    assert.equal(gone.status, 404);
    const all = await service.post(
      '/files/history/delete',
      { username: user, filename: 'd.md', version_id: 0 },
      { token },
    );
    assert.equal(all.body.code, 200);
    assert.deepEqual(await list('d.md'), []);
  });
});
