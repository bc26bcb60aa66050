// Clients that open connections and say nothing, or trickle a header, cannot lock others out:
// each address holds a bounded number of connections, the rest are told so and closed, and
// silent connections are closed after a deadline.
import assert from 'node:assert/strict';
import net from 'node:net';
import { after, before, describe, it } from 'node:test';

import { startService, waitFor } from '../../../tests/e2e/lib/service.mjs';

// Opens `count` connections from `localAddress` and keeps them silent. Each records what the
// service sent and whether it closed.
function openIdle(port, localAddress, count) {
  return Array.from({ length: count }, () => {
    const held = { received: '', closed: false, socket: null };
    held.socket = net.connect({ port, host: '127.0.0.1', localAddress });
    held.socket.on('data', (chunk) => (held.received += chunk));
    held.socket.on('close', () => (held.closed = true));
    held.socket.on('error', () => {});
    return held;
  });
}

const refused = (sockets) => sockets.filter((held) => held.closed && held.received.startsWith('HTTP/1.1 503 '));

describe('connection caps', () => {
  let service;
  let sockets = [];
  before(async () => {
    // Long enough that the admitted connections are still open when the victim asks.
    service = await startService({ args: ['--first-byte-timeout', '300', '--max-connections-per-address', '64'] });
  });
  after(async () => {
    for (const held of sockets) held.socket.destroy();
    await service.stop();
  });

  it('refuses connections over the cap of one address with 503 while others are served', async () => {
    const crowd = openIdle(service.port, '127.0.0.20', 1000);
    const neighbours = Array.from({ length: 10 }, (_, k) => openIdle(service.port, `127.0.0.${k + 2}`, 100));
    sockets = [...crowd, ...neighbours.flat()];
    await waitFor(() => refused(crowd).length === 1000 - 64, 60000, 'refusals of the crowd');
    for (const group of neighbours) {
      await waitFor(() => refused(group).length === 100 - 64, 60000, 'refusals of a neighbour');
    }
    const [{ received: answer }] = refused(crowd);
    assert.match(answer, /Too many open connections from your address \(at most 64\)/);
    assert.match(answer, /\r\nConnection: close\r\n/i);

    const token = await service.login('victim');
    const files = await service.get('/files', { username: 'victim' }, { token });
    assert.equal(files.status, 200);
    assert.equal(crowd.filter((held) => !held.closed).length, 64, 'the admitted connections are still held');
  });

  it('gives an address its connections back once they close', async () => {
    for (const held of sockets) held.socket.destroy();
    // The service frees a slot when it sees the close, which may come after a new connection.
    const answered = await waitFor(
      async () => {
        const [again] = openIdle(service.port, '127.0.0.20', 1);
        again.socket.write('GET /version.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n');
        await new Promise((resolve) => again.socket.on('close', resolve));
        return again.received.startsWith('HTTP/1.1 200 ') && again.received;
      },
      30000,
      'an admitted connection',
    );
    assert.match(answered, /\r\n\r\n\d/);
  });
});

describe('deadlines for silent and slow clients', () => {
  let service;
  before(async () => {
    service = await startService({ args: ['--first-byte-timeout', '1', '--header-timeout', '1'] });
  });
  after(() => service.stop());

  it('closes connections that send nothing, or never finish their header, without an answer', async () => {
    const [silent, trickling, kept] = openIdle(service.port, '127.0.0.1', 3);
    trickling.socket.write('GET /version.txt HTTP/1.1\r\nHost: x\r\n');
    // A kept-alive connection falls silent after its first answer.
    kept.socket.write('GET /version.txt HTTP/1.1\r\nHost: x\r\n\r\n');
    await waitFor(() => silent.closed && trickling.closed && kept.closed, 30000, 'the deadlines');
    assert.equal(silent.received, '');
    assert.equal(trickling.received, '');
    assert.match(kept.received, /^HTTP\/1\.1 200 /);
    assert.equal((kept.received.match(/HTTP\/1\.1 /g) ?? []).length, 1);
  });
});
