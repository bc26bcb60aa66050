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

async function inPage(session, body) {
  const answer = await session.run(body);
  assert.equal(answer.ok, true, answer.error);
  return answer.value;
}

test('typing then closing the window at once leaves the text in the library after a restart', async () => {
  const home = await createTemporaryHome();
  const first = await startDesktopSession({ home });
  let openId;
  try {
    openId = await inPage(
      first,
      `
      await window.ensureVditorInitialized();
      const deadline = Date.now() + 30000;
      while (!(window.currentFileId && window.vditorReady) && Date.now() < deadline) {
        await new Promise((done) => setTimeout(done, 100));
      }
      return window.currentFileId;`,
    );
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
    const content = await inPage(second, `return await ${storedTextOf}(${JSON.stringify(openId)});`);
    assert.match(content ?? '', /typed just before closing/);
  } finally {
    await second.close({ keepHome: false });
  }
});
