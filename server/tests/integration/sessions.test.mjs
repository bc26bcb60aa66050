// Sessions against the real service and its database: a login hands out an access token and a
// renewal token; renewing rotates the renewal token, and its second use ends the session; logging
// out, a password change and an account deletion end sessions on the service.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { makeDataDir, removeDataDir, startService } from '../../../tests/e2e/lib/service.mjs';

describe('sessions', () => {
  let service;
  before(async () => {
    service = await startService();
  });
  after(() => service.stop());

  async function session(username, password = 'secret1', on = service) {
    await on.post('/auth/register', { username, password });
    const answer = await on.post('/auth/login', { username, password });
    assert.equal(answer.status, 200, answer.body.message);
    return answer.body.data;
  }
  const files = (username, token) => service.get('/files', { username }, { token });
  const renew = (renewalToken) => service.post('/auth/renew', { renewal_token: renewalToken });

  it('logs in with a renewal token beside the token', async () => {
    const data = await session('alma');
    assert.deepEqual(Object.keys(data).sort(), [
      'expires_at',
      'renewal_expires_at',
      'renewal_token',
      'token',
      'username',
    ]);
    assert.match(data.renewal_token, /^[0-9a-f]{64}$/);
    assert.notEqual(data.renewal_token, data.token);
    assert.ok(data.renewal_expires_at > data.expires_at);
  });

  it('logging out refuses the old token and its renewal token afterwards', async () => {
    const { token, renewal_token: renewalToken } = await session('bert');
    const other = await session('bert');
    assert.equal((await files('bert', token)).status, 200);

    const out = await service.post('/auth/logout', {}, { token });
    assert.deepEqual(out.body, { code: 200, message: 'Logged out', data: {} });
    const refused = await files('bert', token);
    assert.equal(refused.status, 401);
    assert.equal(refused.body.message, 'Token is invalid or expired, please log in again');
    assert.equal((await renew(renewalToken)).status, 401);
    // The same account's other session is not this one.
    assert.equal((await files('bert', other.token)).status, 200);
  });

  it('renewal rotates across a restart, and a renewal token used twice ends its session', async () => {
    // The session is in the database, not in the process.
    const dataDir = await makeDataDir();
    const before = await startService({ dataDir });
    const first = await session('cleo', 'secret1', before);
    await before.stop();
    const restarted = await startService({ dataDir });
    try {
      const rotated = await restarted.post('/auth/renew', { renewal_token: first.renewal_token });
      assert.equal(rotated.status, 200, rotated.body.message);
      const { token, renewal_token: next } = rotated.body.data;
      assert.notEqual(next, first.renewal_token);
      assert.equal(rotated.body.data.username, 'cleo');
      assert.equal((await restarted.get('/files', { username: 'cleo' }, { token })).status, 200);

      const reused = await restarted.post('/auth/renew', { renewal_token: first.renewal_token });
      assert.equal(reused.status, 401);
      assert.equal(reused.body.message, 'Renewal token is invalid or expired, please log in again');
      assert.equal((await restarted.get('/files', { username: 'cleo' }, { token })).status, 401);
      assert.equal((await restarted.post('/auth/renew', { renewal_token: next })).status, 401);
      assert.equal((await restarted.get('/files', { username: 'cleo' }, { token: first.token })).status, 401);
    } finally {
      await restarted.stop();
      await removeDataDir(dataDir);
    }
  });

  it('a password change and an account deletion end every renewal token', async () => {
    const before = await session('dora');
    const changed = await service.post('/auth/change_password', {
      username: 'dora',
      current_password: 'secret1',
      new_password: 'secret2',
    });
    assert.equal(changed.status, 200);
    assert.equal((await renew(before.renewal_token)).status, 401);
    assert.equal((await files('dora', before.token)).status, 401);
    // The changer goes on with the session the answer carries.
    assert.equal((await files('dora', changed.body.data.token)).status, 200);

    const deleted = await service.post('/auth/delete_account', { username: 'dora', password: 'secret2' });
    assert.equal(deleted.status, 200);
    assert.equal((await renew(changed.body.data.renewal_token)).status, 401);
  });

  it('refuses a logout without a token and a renewal without a renewal token, clearly', async () => {
    for (const [endpoint, field] of [
      ['/auth/logout', 'token'],
      ['/auth/renew', 'renewal_token'],
    ]) {
      const answer = await service.post(endpoint, {});
      assert.equal(answer.status, 400);
      assert.equal(answer.body.message, `Missing field '${field}'`);
    }
  });
});
