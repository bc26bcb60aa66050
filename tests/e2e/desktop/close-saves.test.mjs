// Closing the desktop program's window right after typing: the page holds the first close
// request, stores the typed text in the library, then closes the window; the next start has it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { setTimeout as delay } from 'node:timers/promises';
import { By } from 'selenium-webdriver';
import { createTemporaryHome, isRunning, runX11Input, startDesktopSession } from '../lib/desktop-session.mjs';
import { storedTextOf } from '../lib/page-library.mjs';

async function programExits(session) {
  const [program] = await session.processes();
  for (let waited = 0; waited < 30_000 && isRunning(program); waited += 100) await delay(100);
  return !isRunning(program);
}

test('typing then closing the window at once leaves the text in the library after a restart', async () => {
  const home = await createTemporaryHome();
  const first = await startDesktopSession({ home });
  let openId;
  try {
    openId = await first.evaluate(`
      await window.ensureVditorInitialized();
      const deadline = Date.now() + 30000;
      while (!(window.currentFileId && window.vditorReady) && Date.now() < deadline) {
        await new Promise((done) => setTimeout(done, 100));
      }
      return window.currentFileId;`);
    assert.ok(openId, 'a document is open');
    const surface = await first.driver.findElement(By.css('.vditor-wysiwyg pre.vditor-reset'));
    await surface.click();
    await surface.sendKeys('typed just before closing');
    await runX11Input('close', 'Quillory');
    assert.equal(await programExits(first), true, 'the page closes the window after saving');
  } finally {
    await first.close({ keepHome: true });
  }

  const second = await startDesktopSession({ home });
  try {
    const content = await second.evaluate(`return await ${storedTextOf}(${JSON.stringify(openId)});`);
    assert.match(content ?? '', /typed just before closing/);
  } finally {
    await second.close({ keepHome: false });
  }
});
