// Deleting an account leaves none of its texts readable in the database's files while the service
// keeps running: not in the database, not in its write-ahead log, not in the log's index.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startService } from '../../../tests/e2e/lib/service.mjs';

const databaseFiles = ['quillory.db', 'quillory.db-wal', 'quillory.db-shm'];

// The database files (of those that exist) whose bytes contain `text`.
async function filesHolding(dataDir, text) {
  const holding = [];
  for (const name of databaseFiles) {
    try {
      if ((await readFile(path.join(dataDir, name))).includes(text)) holding.push(name);
    } catch (error) {
      if (error.code !== 'ENOENT') throw error;
    }
  }
  return holding;
}

describe('account erasure', () => {
  let service;
  before(async () => {
    service = await startService();
  });
  after(() => service.stop());

  it('leaves no trace of a deleted account on disk, and keeps everyone else', async () => {
    const unique = `${process.pid}x${Date.now()}`;
    const marker = `erase-me-${unique}`;
    const kept = `keep-me-${unique}`;
    const username = `gone${unique}`.slice(0, 20);
    const token = await service.login(username);
    const save = (endpoint, filename, content) => service.post(endpoint, { username, filename, content }, { token });
    // A short text lives inside its row's page; a long one spills over into pages of its own.
    assert.equal((await save('/files/save', `notes/${marker}.md`, `short ${marker}`)).status, 200);
    assert.equal((await save('/files/save', 'long.md', `${marker} `.repeat(5000))).status, 200);
    assert.equal((await save('/files/history/create', 'long.md', `version ${marker}`)).status, 200);
    const otherToken = await service.login('stayer');
    await service.post(
      '/files/save',
      { username: 'stayer', filename: 'mine.md', content: kept },
      { token: otherToken },
    );
    // The scan sees what it looks for.
    assert.notDeepEqual(await filesHolding(service.dataDir, marker), []);

    const deleted = await service.post('/auth/delete_account', { username, password: 'secret1' });
    assert.equal(deleted.status, 200);
    assert.deepEqual(await filesHolding(service.dataDir, marker), []);
    assert.deepEqual(await filesHolding(service.dataDir, username), []);

    const mine = await service.get(
      '/files/content',
      { username: 'stayer', filename: 'mine.md' },
      { token: otherToken },
    );
    assert.equal(mine.body.data.content, kept);
    assert.equal((await service.post('/auth/login', { username, password: 'secret1' })).status, 401);
  });
});
