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
  const page = (filename, query) =>
    service.get('/files/history/list', { username: user, filename, ...query }, { token });
  const version = (filename, versionId) =>
    service.get('/files/history/version', { username: user, filename, version_id: versionId }, { token });

  before(async () => {
    service = await startService();
    token = await service.login(user);
  });
  after(() => service.stop());

  it('lists versions newest first with id, time and the start of the text', async () => {
    for (const content of ['v1', 'v2', 'v3']) assert.equal((await create('a.md', content)).body.code, 200);
    await create('other.md', 'elsewhere');
    const history = await list('a.md');
    assert.deepEqual(
      history.map((v) => [v.version_id, v.excerpt]),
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
      (await list('r.md')).map((v) => v.excerpt),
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

  it('pages the list with offset and limit, answers the total, and keeps whole texts for one version at a time', async () => {
    // Two bytes per character, so the excerpt's 200 characters are 400 of its 600 bytes.
    const text = (n) => `${n}`.padEnd(300, 'é');
    for (let n = 1; n <= 7; n += 1) await create('p.md', text(n));
    const cases = [
      [{ limit: 3 }, [7, 6, 5], 3],
      [{ limit: 3, offset: 3 }, [4, 3, 2], 3],
      [{ limit: 3, offset: 6 }, [1], 3],
      [{ offset: 7 }, [], 50],
      [{}, [7, 6, 5, 4, 3, 2, 1], 50],
      [{ limit: 100000 }, [7, 6, 5, 4, 3, 2, 1], 200],
    ];
    for (const [query, ids, limit] of cases) {
      const answer = await page('p.md', query);
      assert.equal(answer.status, 200, JSON.stringify(query));
      assert.deepEqual(
        answer.body.data.history.map((v) => v.version_id),
        ids,
        JSON.stringify(query),
      );
      assert.equal(answer.body.data.total, 7);
      assert.equal(answer.body.data.limit, limit);
    }
    const [newest] = (await page('p.md', { limit: 1 })).body.data.history;
    assert.equal(newest.content, undefined, 'the list carries no whole texts');
    assert.equal(newest.size, Buffer.byteLength(text(7)));
    assert.equal(newest.excerpt, text(7).slice(0, 200));

    const whole = await version('p.md', 7);
    assert.equal(whole.body.data.content, text(7));
    assert.equal(whole.body.data.version_id, 7);
    assert.equal((await version('p.md', 99)).status, 404);
    for (const query of [{ limit: 0 }, { offset: -1 }, { limit: 'ten' }]) {
      const refused = await page('p.md', query);
      assert.equal(refused.status, 400, JSON.stringify(query));
      assert.match(refused.body.message, /limit|offset/);
    }
  });
});
