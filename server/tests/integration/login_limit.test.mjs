// Wrong passwords are slowed down without letting anyone lock the owner out: each address that
// guesses waits longer and longer on its own, guesses from many addresses meet a per-account
// ceiling, and addresses the account logged in from before are not held to that ceiling. The
// client addresses are distinct loopback addresses, which the service sees as different clients.
import assert from 'node:assert/strict';
import http from 'node:http';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, it } from 'node:test';

import { startService } from '../../../tests/e2e/lib/service.mjs';

/** A login sent from `localAddress`: answers { status, body, retryAfter }. */
function loginFrom(service, localAddress, username, password) {
  const payload = JSON.stringify({ username, password });
  return new Promise((resolve, reject) => {
    const request = http.request(
      {
        host: '127.0.0.1',
        port: service.port,
        path: '/api/auth/login',
        method: 'POST',
        localAddress,
        headers: { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(payload) },
      },
      (response) => {
        let text = '';
        response.setEncoding('utf8');
        response.on('data', (chunk) => (text += chunk));
        response.on('end', () =>
          resolve({ status: response.statusCode, body: JSON.parse(text), retryAfter: response.headers['retry-after'] }),
        );
      },
    );
    request.on('error', reject);
    request.end(payload);
  });
}

const attacker = '127.0.0.2';
const ownerDevice = '127.0.0.3';

describe('login limits', () => {
  describe('with a low per-account ceiling', () => {
    let service;
    before(async () => {
      service = await startService({ args: ['--login-failures', '3'] });
    });
    after(() => service.stop());

    it('ten wrong logins from one address do not keep the owner out, and missing accounts answer alike', async () => {
      await service.login('victim');
      assert.equal((await loginFrom(service, ownerDevice, 'victim', 'secret1')).status, 200);

      // What the attacker sees, with the waits' digits left out since they follow the clock.
      const attack = async (username) => {
        const answers = [];
        for (let i = 0; i < 10; ++i) answers.push(await loginFrom(service, attacker, username, `wrong${i}x`));
        // A stranger's first login, with the right password, from yet another address.
        answers.push(await loginFrom(service, '127.0.0.4', username, 'secret1'));
        return answers.map(({ status, body }) => [status, body.code, body.message.replace(/\d+/g, 'N')]);
      };
      const onVictim = await attack('victim');
      assert.deepEqual(
        onVictim.map(([status]) => status),
        [401, 401, 401, 429, 429, 429, 429, 429, 429, 429, 429],
      );
      assert.equal(onVictim[3][2], 'Too many failed logins for this account, please wait N seconds and try again');

      // The owner's device logged in before: the ceiling the attack spent does not apply to it.
      const owner = await loginFrom(service, ownerDevice, 'victim', 'secret1');
      assert.equal(owner.status, 200, owner.body.message);
      assert.match(owner.body.data.token, /^[0-9a-f]{64}$/);

      assert.deepEqual(await attack('ghost'), onVictim);
    });
  });

  describe('with the default limits', () => {
    let service;
    before(async () => {
      service = await startService();
    });
    after(() => service.stop());

    it('slows down the guessing address alone, which gets in after the wait with the right password', async () => {
      await service.login('target');
      const answers = [];
      for (let i = 0; i < 10; ++i) answers.push(await loginFrom(service, attacker, 'target', `wrong${i}x`));
      assert.deepEqual(
        answers.slice(0, 5).map(({ status }) => status),
        [401, 401, 401, 401, 401],
      );
      const limited = answers.filter(({ status }) => status === 429);
      assert.ok(limited.length > 0, 'the guessing address waits');
      for (const answer of limited) assert.ok(Number(answer.retryAfter) >= 1, `Retry-After ${answer.retryAfter}`);

      // Meanwhile a device that never logged in to the account gets in.
      assert.equal((await loginFrom(service, '127.0.0.5', 'target', 'secret1')).status, 200);

      let answer = await loginFrom(service, attacker, 'target', 'secret1');
      while (answer.status === 429) {
        await sleep(Number(answer.retryAfter) * 1000);
        answer = await loginFrom(service, attacker, 'target', 'secret1');
      }
      assert.equal(answer.status, 200);
    });
  });
});
