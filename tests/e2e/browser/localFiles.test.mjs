// Documents opened from disk in a real Chromium: through the browser's file access (a real file
// handle of the origin's private file system stands behind the picker, which a headless browser
// cannot show), saved back through it, changes made outside asked about once; and through a plain
// file input, where saving downloads a copy.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { useServedPage } from './harness.mjs';
import {
  RECORD_MESSAGES_FROM_START,
  answerDialog,
  messages,
  promiseDialog,
  startPage,
  waitForMessage,
} from './shellPage.mjs';

const suite = useServedPage();

async function started() {
  const session = await startPage(suite.browser, suite.server.origin, {
    storage: { vditor_language: 'en' },
    initScript: RECORD_MESSAGES_FROM_START,
  });
  await session.page.waitForFunction(() => window.vditorReady === true && !!window.currentFileId);
  return session;
}

/** Writes `text` to notes.md of the private file system, as another program would. */
function writeOnDisk(page, text) {
  return page.evaluate(async (value) => {
    const root = await navigator.storage.getDirectory();
    const writable = await (await root.getFileHandle('notes.md', { create: true })).createWritable();
    await writable.write(value);
    await writable.close();
  }, text);
}

function readOnDisk(page) {
  return page.evaluate(async () => {
    const root = await navigator.storage.getDirectory();
    return (await (await root.getFileHandle('notes.md')).getFile()).text();
  });
}

const openEntry = (page) =>
  page.evaluate(() => {
    const entry = window.files.find((item) => item.id === window.currentFileId);
    return {
      name: entry.name,
      content: entry.content,
      path: entry.localFilePath,
      mode: entry.localFileMode,
      external: entry.isExternalLocal,
      unsaved: !!window.unsavedChanges[entry.id],
      editor: window.vditor.getValue().trim(),
    };
  });

const type = (page, text) =>
  page.evaluate((value) => {
    window.vditor.setValue(value, true);
    window.suiteHooks.markEdited();
  }, text);

describe('a file opened through the browser’s file access', () => {
  test('is saved back through its handle, and a change made outside is asked about once per text', async () => {
    const { context, page } = await started();
    await writeOnDisk(page, '# disk');
    const opened = await page.evaluate(async () => {
      const root = await navigator.storage.getDirectory();
      const handle = await root.getFileHandle('notes.md');
      window.showOpenFilePicker = async () => [handle];
      return window.openExternalLocalFileByDialog();
    });
    assert.equal(opened, true);
    assert.deepEqual(await openEntry(page), {
      name: 'notes.md',
      content: '# disk',
      path: 'browser://notes.md',
      mode: 'browser-fsa',
      external: true,
      unsaved: false,
      editor: '# disk',
    });

    await type(page, '# edited');
    await page.evaluate(() => window.saveCurrentFile(true));
    // The editor ends its text with a line break.
    assert.equal(await readOnDisk(page), '# edited\n');
    await waitForMessage(page, 'Local file saved');

    await writeOnDisk(page, '# outside');
    const checked = page.evaluate(() => window.suiteHooks.checkExternalFileChanged());
    assert.equal(
      (await promiseDialog(page)).message,
      'The file has been modified externally. Load the external latest content and overwrite current editor content?',
    );
    await answerDialog(page, 'cancel');
    await checked;
    await waitForMessage(page, 'The file has been modified externally');
    // The same outside text is not asked about again.
    await page.evaluate(() => window.suiteHooks.checkExternalFileChanged());
    assert.equal(await page.locator('.custom-dialog-box').count(), 0);

    await writeOnDisk(page, '# outside again');
    const again = page.evaluate(() => window.suiteHooks.checkExternalFileChanged());
    await promiseDialog(page);
    await answerDialog(page, 'confirm');
    await again;
    await waitForMessage(page, 'External file changes have been loaded');
    assert.deepEqual(await openEntry(page), {
      name: 'notes.md',
      content: '# outside again',
      path: 'browser://notes.md',
      mode: 'browser-fsa',
      external: true,
      unsaved: false,
      editor: '# outside again',
    });
    await context.close();
  });

  test('unsaved edits are not written over a change made outside without asking', async () => {
    const { context, page } = await started();
    await writeOnDisk(page, '# disk');
    await page.evaluate(async () => {
      const handle = await (await navigator.storage.getDirectory()).getFileHandle('notes.md');
      window.showOpenFilePicker = async () => [handle];
      await window.openExternalLocalFileByDialog();
    });
    await type(page, '# mine');
    await writeOnDisk(page, '# theirs');
    const saving = page.evaluate(() => window.saveCurrentFile(true));
    assert.equal(
      (await promiseDialog(page)).message,
      'Another program changed the file since it was opened. Overwrite it with the text in the editor?',
    );
    await answerDialog(page, 'cancel');
    await saving;
    await waitForMessage(page, 'The local file was not overwritten; the text stays in the library');
    assert.equal(await readOnDisk(page), '# theirs');
    const entry = await openEntry(page);
    assert.deepEqual([entry.content, entry.unsaved], ['# mine\n', true]);
    await context.close();
  });
});

describe('a file opened through a plain file input', () => {
  test('opens as a document; only an explicit save downloads a copy under its name', async () => {
    const { context, page } = await started();
    await page.evaluate(() => {
      window.showOpenFilePicker = undefined;
    });
    const chooser = page.waitForEvent('filechooser');
    const opening = page.evaluate(() => window.openExternalLocalFileByDialog());
    await (await chooser).setFiles({ name: 'plain.md', mimeType: 'text/markdown', buffer: Buffer.from('# plain') });
    assert.equal(await opening, true);
    const entry = await openEntry(page);
    assert.deepEqual(
      [entry.name, entry.path, entry.mode, entry.content],
      ['plain.md', 'browser://plain.md', 'browser-file', '# plain'],
    );

    await type(page, '# plain edited');
    let downloads = 0;
    page.on('download', () => (downloads += 1));
    await page.evaluate(() => window.saveCurrentFile(false));
    const download = page.waitForEvent('download');
    await page.evaluate(() => window.saveCurrentFile(true));
    const saved = await download;
    assert.equal(saved.suggestedFilename(), 'plain.md');
    assert.equal(downloads, 1);
    await waitForMessage(page, 'Browser limitation: downloaded a new file, please replace the original manually');
    assert.equal((await messages(page)).filter((line) => line.includes('Browser limitation')).length, 1);
    await context.close();
  });
});
