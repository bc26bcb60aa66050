// Rate limits per client address and per user, with a readable 429.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { startService } from '../../../tests/e2e/lib/service.mjs';

describe('rate limit', () => {
  let service;
  before(async () => {
    service = await startService({ limits: true, args: ['--guest-rate', '6', '--user-rate', '30'] });
  });
  after(() => service.stop());

  it('limits guests per address and gives logged-in users more', async () => {
    const token = await service.login('peggy'); // two guest requests
    let limited;
    for (let i = 0; i < 10 && !limited; ++i) {
      const answer = await service.post('/auth/verify', { username: 'peggy', token });
      if (answer.status === 429) limited = answer;
    }
    assert.ok(limited, 'guests are limited');
    assert.equal(limited.body.code, 429);
    assert.match(limited.body.message, /Too many requests/);
    assert.ok(Number(limited.headers.get('retry-after')) >= 1);

    // The same address, now as a logged-in user, still gets through, and many more times.
    let served = 0;
    let userLimited;
    while (!userLimited && served < 200) {
      const answer = await service.get('/files', { username: 'peggy' }, { token });
      if (answer.status === 200) served += 1;
      else userLimited = answer;
    }
    assert.equal(userLimited?.status, 429, 'users are limited too');
    // 30 a minute in one burst, plus whatever trickled back in while the loop ran.
    assert.ok(served >= 30, `served ${served} before the user limit`);
  });

  it('leaves the web UI and version file outside the limit', async () => {
    for (let i = 0; i < 20; ++i) {
      const response = await fetch(`${service.origin}/version.txt`);
      assert.equal(response.status, 200);
      await response.text();
    }
  });
});
