// A save answered 200 is on disk: killing the service with SIGKILL in the middle of a burst of
// saves and starting it again loses none of them.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { makeDataDir, removeDataDir, startService } from '../../../tests/e2e/lib/service.mjs';

describe('durability', () => {
  it('keeps every confirmed save across kill -9 and a restart', async () => {
    const dataDir = await makeDataDir();
    try {
      let service = await startService({ dataDir });
      const token = await service.login('quinn');
      const confirmed = new Map(); // name -> highest sequence number answered 200
      let stop = false;

      const writer = async (worker) => {
        for (let sequence = 1; !stop; ++sequence) {
          const name = `w${worker}/doc${sequence % 5}.md`;
          try {
            const answer = await service.post(
              '/files/save',
              { username: 'quinn', filename: name, content: `${sequence}:${'x'.repeat(1000)}` },
              { token },
            );
            if (answer.status === 200) confirmed.set(name, Math.max(confirmed.get(name) ?? 0, sequence));
          } catch {
            return; // the connection died with the process
          }
        }
      };
      const writers = Array.from({ length: 16 }, (_, worker) => writer(worker));
      // Let the burst run, then kill without warning while saves are in flight.
      while ([...confirmed.values()].length < 80) await new Promise((resolve) => setTimeout(resolve, 20));
      await new Promise((resolve) => setTimeout(resolve, 300));
      const { signal } = await service.stop('SIGKILL');
      stop = true;
      await Promise.all(writers);
      assert.equal(signal, 'SIGKILL');
      assert.ok(confirmed.size >= 80, `${confirmed.size} documents confirmed`);

      service = await startService({ dataDir });
      const files = (await service.get('/files', { username: 'quinn' }, { token })).body.data.files;
      const stored = new Map(files.map((file) => [file.name, Number(file.content.split(':')[0])]));
      for (const [name, sequence] of confirmed) {
        assert.ok(stored.has(name), `${name} was confirmed but is missing`);
        assert.ok(stored.get(name) >= sequence, `${name}: stored ${stored.get(name)}, confirmed ${sequence}`);
      }
      await service.stop();
    } finally {
      await removeDataDir(dataDir);
    }
  });
});
