// A document typed in the desktop program's window is there again after the user closes the
// window and starts the program anew.
import assert from 'node:assert/strict';
import { rm } from 'node:fs/promises';
import { test } from 'node:test';
import { setTimeout as delay } from 'node:timers/promises';
import { By } from 'selenium-webdriver';
import { createTemporaryHome, isRunning, runX11Input, startDesktopSession } from '../lib/desktop-session.mjs';
import { storedTextOf } from '../lib/page-library.mjs';

const TYPED = 'typed in the window';

// The open document once the editor shows it.
function openDocument(session) {
  return session.evaluate(`
    while (!(window.vditorReady && window.currentFileId && window.vditor.getValue())) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return { id: window.currentFileId, text: window.vditor.getValue() };`);
}

async function closeLikeAUser(session) {
  const [program] = await session.processes();
  await runX11Input('close', 'Quillory');
  for (let waited = 0; waited < 30_000 && isRunning(program); waited += 100) await delay(100);
  assert.equal(isRunning(program), false, 'the program ends when its window is closed');
}

test('a typed document survives closing the window and starting again', async () => {
  const home = await createTemporaryHome();
  try {
    const first = await startDesktopSession({ home });
    let id;
    try {
      ({ id } = await openDocument(first));
      const surface = await first.driver.findElement(By.css('#vditor .vditor-wysiwyg pre.vditor-reset'));
      await surface.click();
      await surface.sendKeys(TYPED);
      // The auto-save has stored the text before the window is closed.
      const saved = await first.evaluate(`
        while (!((await ${storedTextOf}(window.currentFileId)) ?? "").includes(${JSON.stringify(TYPED)})) {
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        return window.unsavedChanges[window.currentFileId] === true;`);
      assert.equal(saved, false);
      await closeLikeAUser(first);
    } finally {
      await first.close({ keepHome: true });
    }

    const second = await startDesktopSession({ home });
    try {
      const reopened = await openDocument(second);
      assert.equal(reopened.id, id);
      assert.match(reopened.text, new RegExp(TYPED));
    } finally {
      await second.close({ keepHome: true });
    }
  } finally {
    await rm(home.root, { recursive: true, force: true });
  }
});
