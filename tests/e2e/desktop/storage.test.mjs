// The page's local storage and IndexedDB live in the local data directory and survive a restart.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createTemporaryHome, fixtureSiteBinary, startDesktopSession } from '../lib/desktop-session.mjs';

test('local storage and IndexedDB survive a restart', async () => {
  const home = await createTemporaryHome();
  const first = await startDesktopSession({ binary: fixtureSiteBinary, home });
  try {
    const stored = await first.run(`
      localStorage.setItem("vditor_files", JSON.stringify([{ name: "a.md" }]));
      await new Promise((resolve, reject) => {
        const request = indexedDB.open("MarkdownEditorFiles", 1);
        request.onupgradeneeded = () => request.result.createObjectStore("files");
        request.onsuccess = () => {
          const transaction = request.result.transaction("files", "readwrite");
          transaction.objectStore("files").put("kept", "a.md");
          transaction.oncomplete = resolve;
          transaction.onerror = () => reject(transaction.error);
        };
        request.onerror = () => reject(request.error);
      });
      return true;`);
    assert.deepEqual(stored, { ok: true, value: true });
  } finally {
    await first.close({ keepHome: true });
  }

  const second = await startDesktopSession({ binary: fixtureSiteBinary, home });
  try {
    const kept = await second.run(`
      const value = await new Promise((resolve, reject) => {
        const request = indexedDB.open("MarkdownEditorFiles", 1);
        request.onsuccess = () => {
          const read = request.result.transaction("files").objectStore("files").get("a.md");
          read.onsuccess = () => resolve(read.result);
          read.onerror = () => reject(read.error);
        };
        request.onerror = () => reject(request.error);
      });
      return [localStorage.getItem("vditor_files"), value];`);
    assert.deepEqual(kept, { ok: true, value: ['[{"name":"a.md"}]', 'kept'] });
  } finally {
    await second.close({ keepHome: false });
  }
});
