// The desktop program killed outright (a crash, a power cut of the session) shortly after the
// user typed: the text typed half a second earlier is back at the next start.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { setTimeout as delay } from 'node:timers/promises';
import { By } from 'selenium-webdriver';
import { createTemporaryHome, isRunning, startDesktopSession } from '../lib/desktop-session.mjs';

const TYPED = 'typed before the crash';

test('text typed more than half a second before the program and its engine processes are killed survives the next start', async () => {
  const home = await createTemporaryHome();
  const first = await startDesktopSession({ home });
  let openId;
  try {
    openId = await first.evaluate(`
      while (!(window.vditorReady && window.currentFileId)) await new Promise((done) => setTimeout(done, 100));
      return window.currentFileId;`);
    const surface = await first.driver.findElement(By.css('#vditor .vditor-wysiwyg pre.vditor-reset'));
    await surface.click();
    await surface.sendKeys(TYPED);
    // Shorter than the auto-save's delay: only the page's crash-safe copy can have it.
    await delay(600);
    // The program and the engine's web and network processes all at once, as a power cut would:
    // no process is left to finish a write the page started.
    const tree = await first.processes();
    for (const pid of tree) process.kill(pid, 'SIGKILL');
    for (let waited = 0; waited < 10_000 && tree.some(isRunning); waited += 100) await delay(100);
    assert.deepEqual(tree.filter(isRunning), []);
  } finally {
    await first.close({ keepHome: true });
  }

  const second = await startDesktopSession({ home });
  try {
    const shown = await second.evaluate(`
      const deadline = Date.now() + 30000;
      while (Date.now() < deadline) {
        if (window.vditorReady && window.currentFileId === ${JSON.stringify(openId)} && window.vditor.getValue().includes(${JSON.stringify(TYPED)})) break;
        await new Promise((done) => setTimeout(done, 100));
      }
      return window.vditor.getValue();`);
    assert.match(shown, new RegExp(TYPED));
  } finally {
    await second.close({ keepHome: false });
  }
});
