// Wrong passwords are limited per account, not only per address, without locking the owner out:
// past the budget every attempt for that name waits, another account does not, and after the wait
// the right password gets in.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, it } from 'node:test';

import { startService } from '../../../tests/e2e/lib/service.mjs';

describe('login limit per account', () => {
  let service;
  // Three wrong passwords, then one more every ten seconds (each attempt takes a password hash,
  // so a shorter refill would hand out new guesses while the test is still spending the first).
  before(async () => {
    service = await startService({ args: ['--login-failures', '3', '--login-window', '30'] });
  });
  after(() => service.stop());

  const login = (username, password) => service.post('/auth/login', { username, password });

  it('holds back guesses at one account and lets its owner in after the wait', async () => {
    await service.login('target');
    await service.login('bystander');
    for (let i = 0; i < 3; ++i) assert.equal((await login('target', `wrong${i}x`)).status, 401);

    const limited = await login('target', 'secret1');
    assert.equal(limited.status, 429);
    assert.match(limited.body.message, /^Too many failed logins for this account, please wait \d+ seconds/);
    const wait = Number(limited.headers.get('retry-after'));
    assert.ok(wait >= 1 && wait <= 10, `Retry-After ${wait}`);
    assert.equal((await login('bystander', 'secret1')).status, 200);

    await sleep(wait * 1000);
    assert.equal((await login('target', 'secret1')).status, 200);
    // The success restored the whole budget.
    for (let i = 0; i < 3; ++i) assert.equal((await login('target', `wrong${i}x`)).status, 401);
    assert.equal((await login('target', 'wrong9x')).status, 429);
  });
});
