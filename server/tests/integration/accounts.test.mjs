// The account flow against the real service: registration, login, token expiry and renewal,
// password change and account deletion.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { startService, waitFor } from '../../../tests/e2e/lib/service.mjs';

describe('accounts', () => {
  let service;
  before(async () => {
    service = await startService();
  });
  after(() => service.stop());

  it('registers once per name and refuses names and passwords outside the rules', async () => {
    const created = await service.post('/auth/register', {
      username: 'Carol',
      password: 'secret1',
      invite_code: 'any',
    });
    assert.deepEqual(created.body, { code: 200, message: 'Registration successful', data: { username: 'Carol' } });
    const taken = await service.post('/auth/register', { username: 'carol', password: 'secret1' });
    assert.equal(taken.status, 409);
    assert.equal(taken.body.code, 409);
    for (const [username, password] of [
      ['ab', 'secret1'],
      ['has space', 'secret1'],
      ['dave', '12345'],
      ['dave', 'x'.repeat(31)],
    ]) {
      const refused = await service.post('/auth/register', { username, password });
      assert.equal(refused.status, 400, `${username}/${password}`);
      assert.match(refused.body.message, /Invalid (username format|password length)/);
    }
  });

  it('hands out a token that expires, answers 401 naming the token, and renews by logging in again', async (t) => {
    const service = await startService({ args: ['--token-ttl', '2'] });
    t.after(() => service.stop());
    const token = await service.login('erin');
    assert.match(token, /^[0-9a-f]{64}$/);
    assert.equal((await service.post('/auth/verify', { username: 'erin', token })).body.code, 200);
    assert.equal((await service.get('/files', { username: 'erin' }, { token })).status, 200);

    const expired = await waitFor(
      async () => {
        const answer = await service.get('/files', { username: 'erin' }, { token });
        return answer.status === 401 && answer;
      },
      30000,
      'the token to expire',
    );
    assert.match(expired.body.message, /Token/);
    assert.equal((await service.post('/auth/verify', { username: 'erin', token })).status, 401);

    const renewed = await service.post('/auth/login', { username: 'erin', password: 'secret1' });
    assert.equal(renewed.body.code, 200);
    assert.notEqual(renewed.body.data.token, token);
    assert.equal((await service.get('/files', { username: 'erin' }, { token: renewed.body.data.token })).status, 200);
  });

  it('refuses wrong passwords and unknown users with the same answer', async () => {
    await service.login('frank');
    const wrong = await service.post('/auth/login', { username: 'frank', password: 'wrong12' });
    const unknown = await service.post('/auth/login', { username: 'nobody', password: 'secret1' });
    assert.equal(wrong.status, 401);
    assert.deepEqual(wrong.body, unknown.body);
  });

  it('changes the password: the old one stops working and old tokens end', async () => {
    const token = await service.login('grace');
    const bad = await service.post('/auth/change_password', {
      username: 'grace',
      current_password: 'nope123',
      new_password: 'better1',
    });
    assert.equal(bad.body.code, 401);
    assert.equal(bad.body.message, 'Current password is incorrect');
    const changed = await service.post('/auth/change_password', {
      username: 'grace',
      current_password: 'secret1',
      new_password: 'better1',
    });
    assert.equal(changed.body.code, 200);
    assert.equal((await service.post('/auth/verify', { username: 'grace', token })).status, 401);
    assert.equal((await service.post('/auth/login', { username: 'grace', password: 'secret1' })).status, 401);
    assert.equal((await service.post('/auth/login', { username: 'grace', password: 'better1' })).status, 200);
  });

  it('writes one log line per request and never a password or a token', async () => {
    const token = await service.login('ivy', 'hunter22');
    await service.post('/files/save', { username: 'ivy', token, filename: 'log.md', content: 'x' });
    await service.get('/files/content', { username: 'ivy', filename: 'log.md' }, { token });
    const log = await waitFor(() => service.log().includes('GET /api/files/content') && service.log());
    assert.match(log, /"POST \/api\/auth\/login" 200 /);
    assert.ok(!log.includes(token), 'the token is not logged');
    assert.ok(!log.includes('hunter22'), 'the password is not logged');
    assert.ok(!log.includes('log.md'), 'queries and bodies are not logged');
  });

  it('deletes the account with every document, version and token', async () => {
    const token = await service.login('heidi');
    await service.post('/files/save', { username: 'heidi', filename: 'a.md', content: 'mine' }, { token });
    await service.post(
      '/files/history/create',
      { username: 'heidi', filename: 'a.md', content: 'mine', timestamp: Date.now() },
      { token },
    );
    assert.equal((await service.post('/auth/delete_account', { username: 'heidi', password: 'wrong12' })).status, 401);
    const deleted = await service.post('/auth/delete_account', { username: 'heidi', password: 'secret1' });
    assert.equal(deleted.body.code, 200);
    assert.equal((await service.get('/files', { username: 'heidi' }, { token })).status, 401);

    const fresh = await service.login('heidi', 'another1');
    assert.deepEqual((await service.get('/files', { username: 'heidi' }, { token: fresh })).body.data.files, []);
    const history = await service.get('/files/history/list', { username: 'heidi', filename: 'a.md' }, { token: fresh });
    assert.deepEqual(history.body.data.history, []);
  });
});
