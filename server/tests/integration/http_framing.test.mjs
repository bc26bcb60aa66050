// Requests whose end a proxy in front could find elsewhere than this service does are refused
// before any handler runs, and their remaining bytes are never answered as a second request.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { startService } from '../../../tests/e2e/lib/service.mjs';

// Would be answered 200 with the version if it were read as a request of its own.
const smuggled = 'GET /version.txt HTTP/1.1\r\nHost: x\r\n\r\n';
const statusLines = (raw) => raw.match(/HTTP\/1\.1 \d{3} /g) ?? [];

describe('HTTP framing', () => {
  let service;
  before(async () => {
    service = await startService();
  });
  after(() => service.stop());

  const post = (fields, body) =>
    service.rawRequest(
      `POST /api/auth/verify HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n${fields}\r\n${body}`,
    );

  it('reads a chunked body and then the next request on the same connection', async () => {
    const json = '{"username":"nobody","token":"x"}';
    const raw = await post(
      'Transfer-Encoding: chunked\r\n',
      `${json.length.toString(16)}\r\n${json}\r\n0\r\n\r\n${smuggled}`,
    );
    assert.deepEqual(statusLines(raw), ['HTTP/1.1 401 ', 'HTTP/1.1 200 ']);
  });

  it('refuses every other transfer coding and closes the connection', async () => {
    const cases = [
      ['Transfer-Encoding: chunked, identity\r\n', 400],
      ['Transfer-Encoding: identity\r\n', 400],
      ['Transfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n', 400],
      [`Transfer-Encoding: gzip\r\nContent-Length: ${smuggled.length}\r\n`, 400],
      [`Content-Length: ${smuggled.length}\r\nTransfer-Encoding: x-unknown\r\n`, 400],
      ['Transfer-Encoding: x-unknown, chunked\r\n', 501],
    ];
    for (const [fields, status] of cases) {
      const raw = await post(fields, smuggled);
      assert.deepEqual(statusLines(raw), [`HTTP/1.1 ${status} `], fields);
      assert.match(raw, /\r\nConnection: close\r\n/i, fields);
      assert.match(raw, /"code":(400|501)/, fields);
    }
  });

  it('answers a malformed chunk size with 400 and closes the connection', async () => {
    for (const chunk of ['zz\r\nabc\r\n0\r\n\r\n', '-3\r\nabc\r\n0\r\n\r\n', '10000000000000000\r\nabc\r\n']) {
      const raw = await post('Transfer-Encoding: chunked\r\n', chunk + smuggled);
      assert.deepEqual(statusLines(raw), ['HTTP/1.1 400 '], JSON.stringify(chunk));
      assert.match(raw, /\r\nConnection: close\r\n/i);
      assert.match(raw, /Malformed request/);
    }
  });

  it('refuses folded header lines', async () => {
    for (const fields of ['X-Note: first\r\n second\r\n', 'Transfer-Encoding:\r\n\tchunked\r\n']) {
      const raw = await post(fields, smuggled);
      assert.deepEqual(statusLines(raw), ['HTTP/1.1 400 '], fields);
      assert.match(raw, /folded header lines are not accepted/, fields);
    }
  });

  it('keeps serving', async () => {
    assert.equal((await fetch(`${service.origin}/version.txt`)).status, 200);
  });
});
