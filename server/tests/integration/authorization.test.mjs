// No documents or history endpoint answers without a live token of the very user it names.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { startService } from '../../../tests/e2e/lib/service.mjs';

describe('authorization matrix', () => {
  let service;
  let alice;
  let mallory;
  before(async () => {
    service = await startService();
    alice = await service.login('alice');
    mallory = await service.login('mallory');
    await service.post(
      '/files/save',
      { username: 'alice', filename: 'diary.md', content: 'private' },
      { token: alice },
    );
    await service.post(
      '/files/history/create',
      { username: 'alice', filename: 'diary.md', content: 'private v1' },
      { token: alice },
    );
  });
  after(() => service.stop());

  const writes = [
    '/files/save',
    '/files/delete',
    '/files/history/create',
    '/files/history/restore',
    '/files/history/delete',
  ];
  const reads = ['/files', '/files/content', '/files/history/list'];
  const body = { username: 'alice', filename: 'diary.md', content: 'overwritten', version_id: 0, version_ids: [1] };
  const credentials = {
    'no token': () => ({}),
    'a wrong token': () => ({ token: 'f'.repeat(64) }),
    'the user name as token': () => ({ token: 'alice' }),
    "another user's token": () => ({ token: mallory }),
    "another user's token in the body": () => ({ bodyToken: mallory }),
  };

  for (const [label, credential] of Object.entries(credentials)) {
    it(`refuses every endpoint with ${label}`, async () => {
      const { token, bodyToken } = credential();
      for (const endpoint of writes) {
        const answer = await service.post(endpoint, bodyToken ? { ...body, token: bodyToken } : body, { token });
        assert.equal(answer.status, 401, `${endpoint}: ${JSON.stringify(answer.body)}`);
        assert.equal(answer.body.code, 401);
        assert.match(answer.body.message, /[Tt]oken/);
      }
      for (const endpoint of reads) {
        const answer = await service.get(endpoint, { username: 'alice', filename: 'diary.md' }, { token });
        assert.equal(answer.status, 401, endpoint);
      }
    });
  }

  it("leaves alice's data untouched and shows mallory only her own space", async () => {
    const diary = await service.get('/files/content', { username: 'alice', filename: 'diary.md' }, { token: alice });
    assert.equal(diary.body.data.content, 'private');
    const history = await service.get(
      '/files/history/list',
      { username: 'alice', filename: 'diary.md' },
      { token: alice },
    );
    assert.deepEqual(
      history.body.data.history.map((v) => v.excerpt),
      ['private v1'],
    );
    const own = await service.get('/files', { username: 'mallory' }, { token: mallory });
    assert.deepEqual(own.body.data.files, []);
    const probe = await service.get(
      '/files/content',
      { username: 'mallory', filename: 'diary.md' },
      { token: mallory },
    );
    assert.equal(probe.status, 404);
  });
});
