// Devices of one user for the sync suites: browser contexts that log in through the dialog,
// type into the editor, go offline and come back, against the real service.

import { recordMessages, startPage, waitForMessage } from './shellPage.mjs';

/** Logs in through the dialog and waits until the library came from the service. */
export async function logIn(page, user, password = user.password) {
  await page.evaluate(() => window.showLoginModal());
  await page.click('#loginTabBtn');
  await page.fill('#loginUsername', user.username);
  await page.fill('#loginPassword', password);
  await page.click('#loginSubmitBtn');
  await waitForMessage(page, '登录成功，开始同步文件');
  await page.waitForSelector('#loginModalOverlay.show', { state: 'hidden' });
}

/**
 * A device: a fresh context logged in as `user` through the dialog. `storage` adds local-storage
 * keys before the first load (for example the test's auto-sync interval).
 */
export async function openDevice(suite, sessions, user, storage = {}) {
  const session = await startPage(suite.browser, suite.server.origin, {
    storage: { vditor_language: 'zh', apiBaseUrl: `${suite.server.origin}/api`, ...storage },
  });
  sessions.push(session);
  await recordMessages(session.page);
  await logIn(session.page, user);
  return session;
}

export function hasDocument(page, name) {
  return page.evaluate((wanted) => window.files.some((entry) => entry.name === wanted && entry.type === 'file'), name);
}

/** Opens a document by name as the tree would, once the library has it. */
export async function openDocument(page, name) {
  await page.waitForFunction((wanted) => window.files.some((entry) => entry.name === wanted), name);
  await page.evaluate(async (wanted) => {
    await window.openFile(window.files.find((entry) => entry.name === wanted).id);
  }, name);
  await page.waitForFunction(
    (wanted) => window.files.find((entry) => entry.id === window.currentFileId)?.name === wanted,
    name,
  );
}

/** Types `text` at the end of the open document, key by key, as a user would. */
export async function typeAtEnd(page, text) {
  await page.click('.vditor-wysiwyg pre.vditor-reset');
  await page.keyboard.press('Control+End');
  await page.keyboard.type(text);
}

export const editorText = (page) => page.evaluate(() => window.vditor.getValue());

/** Waits until the open document has no unsaved changes and its stored text holds `marker`. */
export async function waitForLocalSave(page, marker) {
  await page.waitForFunction(
    (wanted) => {
      const id = window.currentFileId;
      const entry = window.files.find((item) => item.id === id);
      return !!entry && !window.unsavedChanges[id] && (entry.content ?? '').includes(wanted);
    },
    marker,
    { timeout: 10000 },
  );
}

/** The stored text of a document by name, or null. */
export function storedText(page, name) {
  return page.evaluate(
    (wanted) => window.files.find((entry) => entry.name === wanted && entry.type === 'file')?.content ?? null,
    name,
  );
}

export async function waitFor(condition, timeout = 10000, what = 'condition') {
  const deadline = Date.now() + timeout;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error(`${what} not met in time`);
    await new Promise((done) => setTimeout(done, 100));
  }
}
