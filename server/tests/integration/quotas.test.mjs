// Each account stores a bounded number of bytes in documents and, separately, in versions; a
// change past either quota is refused with the sizes involved and stores nothing.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { startService } from '../../../tests/e2e/lib/service.mjs';

describe('storage quotas', () => {
  let service;
  let token;
  const user = 'quinn';
  const save = (filename, content) => service.post('/files/save', { username: user, filename, content }, { token });
  const content = async (filename) =>
    (await service.get('/files/content', { username: user, filename }, { token })).body.data?.content;
  const addVersion = (filename, text) =>
    service.post('/files/history/create', { username: user, filename, content: text }, { token });
  const versions = async (filename) =>
    (await service.get('/files/history/list', { username: user, filename }, { token })).body.data.history.map(
      (v) => v.size,
    );

  before(async () => {
    service = await startService({ args: ['--document-quota', '1000', '--history-quota', '1500'] });
    token = await service.login(user);
  });
  after(() => service.stop());

  it('refuses a save past the document quota with 507 and keeps what was stored', async () => {
    assert.equal((await save('a.md', 'a'.repeat(600))).status, 200);
    const full = await save('b.md', 'b'.repeat(500));
    assert.equal(full.status, 507);
    assert.equal(full.body.code, 507);
    assert.match(full.body.message, /Document storage is full: 600 of 1000 bytes used, this change needs 500 more/);
    assert.equal(await content('b.md'), undefined);
    assert.equal(await content('a.md'), 'a'.repeat(600));

    // A replaced text frees its bytes, and shrinking is always allowed.
    assert.equal((await save('a.md', 'c'.repeat(1000))).status, 200);
    assert.equal((await save('a.md', 'c'.repeat(1001))).status, 507);
    assert.equal((await save('a.md', 'd'.repeat(100))).status, 200);
    assert.equal((await save('b.md', 'b'.repeat(500))).status, 200);
  });

  it('counts versions apart, so a full history never stops saving', async () => {
    assert.equal((await addVersion('a.md', 'v'.repeat(700))).status, 200);
    assert.equal((await addVersion('a.md', 'w'.repeat(700))).status, 200);
    const full = await addVersion('a.md', 'x'.repeat(200));
    assert.equal(full.status, 507);
    assert.match(full.body.message, /History storage is full: 1400 of 1500 bytes used/);
    assert.deepEqual(await versions('a.md'), [700, 700]);
    assert.equal((await save('a.md', 'still saves')).status, 200);

    const restore = await service.post(
      '/files/history/restore',
      { username: user, filename: 'a.md', version_id: 1 },
      { token },
    );
    assert.equal(restore.status, 507, 'a restore past a quota changes nothing');
    assert.equal(await content('a.md'), 'still saves');

    await service.post('/files/history/delete', { username: user, filename: 'a.md', version_id: 1 }, { token });
    assert.equal((await addVersion('a.md', 'x'.repeat(200))).status, 200);
  });
});
