// Closing the window: a page that listens decides about the first close request and then closes
// the window itself; a second request closes at once; without a listener the window just closes.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { setTimeout as delay } from 'node:timers/promises';
import { fixtureSiteBinary, isRunning, runX11Input, startDesktopSession } from '../lib/desktop-session.mjs';

async function programExits(session) {
  const [program] = await session.processes();
  for (let waited = 0; waited < 30_000 && isRunning(program); waited += 100) await delay(100);
  return !isRunning(program);
}

test('the first close request is held for a listening page, which then closes the window', async () => {
  const session = await startDesktopSession({ binary: fixtureSiteBinary });
  try {
    await session.run(`
      window.closeRequests = 0;
      await window.__QUILLORY__.window.onCloseRequested(() => { window.closeRequests += 1; });`);
    await runX11Input('close', 'Quillory');
    await session.driver.wait(() => session.driver.executeScript('return window.closeRequests === 1;'), 30_000);
    assert.equal(await session.driver.executeScript('return window.closeRequests;'), 1);
    // The page has saved; now it closes the window (after this script has answered).
    await session.driver.executeScript('setTimeout(() => window.__QUILLORY__.window.close(), 100);');
    assert.equal(await programExits(session), true);
  } finally {
    await session.close();
  }
});

test('a second close request closes even when the page does not answer', async () => {
  const session = await startDesktopSession({ binary: fixtureSiteBinary });
  try {
    await session.run(`
      window.closeRequests = 0;
      await window.__QUILLORY__.window.onCloseRequested(() => { window.closeRequests += 1; });`);
    await runX11Input('close', 'Quillory');
    // The first request was held and reached the page, which does not answer it.
    await session.driver.wait(() => session.driver.executeScript('return window.closeRequests === 1;'), 30_000);
    await runX11Input('close', 'Quillory');
    assert.equal(await programExits(session), true);
  } finally {
    await session.close();
  }
});

test('without a listener the window closes at once', async () => {
  const session = await startDesktopSession({ binary: fixtureSiteBinary });
  try {
    await runX11Input('close', 'Quillory');
    assert.equal(await programExits(session), true);
  } finally {
    await session.close();
  }
});
