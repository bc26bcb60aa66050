// A Markdown file named on the command line opens as a document of its own, is saved back to its
// file (replaced whole, never half-written), a change made to it outside brings up the question,
// and its deletion is told while the text stays.
import assert from 'node:assert/strict';
import { mkdir, readFile, realpath, rm, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';
import { createTemporaryHome, startDesktopSession } from '../lib/desktop-session.mjs';

/** Waits in the page until `condition` (a script expression) holds; answers `result`'s value. */
function pageWhen(session, condition, result, ...values) {
  return session.evaluate(
    `const deadline = Date.now() + 30000;
     while (!(${condition}) && Date.now() < deadline) await new Promise((done) => setTimeout(done, 100));
     return ${result};`,
    ...values,
  );
}

test('a file named on the command line opens, saves back atomically and asks about outside changes', async () => {
  const home = await createTemporaryHome();
  const folder = path.join(home.root, 'docs');
  await mkdir(folder);
  const file = path.join(folder, 'report.md');
  await writeFile(file, '# Report\n\nfirst line\n');
  const session = await startDesktopSession({ home, args: [file] });
  try {
    const diskPath = await realpath(file);
    const find = `window.files.find((entry) => entry.isExternalLocal && entry.localFilePath === values[0])`;
    const opened = await pageWhen(
      session,
      `${find} && window.currentFileId === ${find}.id && window.vditorReady`,
      `(() => { const entry = ${find}; return entry && { name: entry.name, content: entry.content, id: entry.id }; })()`,
      diskPath,
    );
    assert.deepEqual(
      { ...opened, id: undefined },
      { name: 'report.md', content: '# Report\n\nfirst line\n', id: undefined },
    );
    assert.match(opened.id, /^local-\d+-[0-9a-z]{6}$/);

    const surface = await session.driver.findElement(By.css('.vditor-wysiwyg pre.vditor-reset'));
    await surface.click();
    await surface.sendKeys('typed in the program');
    const before = await stat(file);
    await session.evaluate('await window.saveCurrentFile(true); return true;');
    assert.match(await readFile(file, 'utf8'), /typed in the program/);
    // Replaced through a new file moved over the old one, not rewritten in place.
    assert.notEqual((await stat(file)).ino, before.ino);

    await writeFile(file, 'changed outside');
    const question = await pageWhen(
      session,
      `document.querySelector('.custom-dialog-box')`,
      `[document.querySelector('.custom-dialog-message')?.textContent, window.i18n.t('externalFileModifiedConfirm')]`,
    );
    assert.equal(question[0], question[1]);
    await session.driver.findElement(By.css('.custom-dialog-cancel')).click();
    const after = await pageWhen(
      session,
      `[...document.querySelectorAll('.toast-message')].some((node) => node.textContent === window.i18n.t('externalFileModified'))`,
      `({ editor: window.vditor.getValue(), dialogs: document.querySelectorAll('.custom-dialog-box').length })`,
    );
    assert.match(after.editor, /typed in the program/);
    assert.equal(after.dialogs, 0);
    assert.equal(await readFile(file, 'utf8'), 'changed outside');

    // Deleted while open: said once, and the text stays in the editor and the library.
    await rm(file);
    const kept = await pageWhen(
      session,
      `[...document.querySelectorAll('.toast-message')].some((node) => node.textContent.startsWith(window.i18n.t('localFileUnreadable').split('{')[0]))`,
      `({ editor: window.vditor.getValue(), stored: window.files.find((entry) => entry.id === values[0])?.content })`,
      opened.id,
    );
    assert.match(kept.editor, /typed in the program/);
    assert.match(kept.stored, /typed in the program/);
  } finally {
    await session.close({ keepHome: false });
  }
});
