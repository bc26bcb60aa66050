// Cloud sync between two devices (two browser contexts) of one user against the real service:
// changes travel, conflicts are settled as chosen and stay settled, renames on the service show
// as a deletion plus a new document, and saves made while the service is unreachable survive.

import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { useServedPage } from './harness.mjs';
import { recordMessages, reloadPage, startPage, waitForMessage } from './shellPage.mjs';

const suite = useServedPage();
const PASSWORD = 'Secret-pass1';
const SHORT_SYNC_INTERVAL_MS = 1000;
let sessions = [];
let nameCounter = 0;

afterEach(async () => {
  for (const session of sessions) await session.context.close();
  sessions = [];
});

function needsService(t) {
  if (suite.server.kind === 'service') return false;
  t.skip('the service binary is not built');
  return true;
}

async function api(path, body, token) {
  const headers = { 'Content-Type': 'application/json', ...(token && { Authorization: `Bearer ${token}` }) };
  const response = await fetch(`${suite.server.origin}/api${path}`, body ? { method: 'POST', headers, body: JSON.stringify(body) } : { headers });
  return response.json();
}

/** A new user with one document on the service; answers the user name and a token of our own. */
async function userWithDocument(filename, content) {
  nameCounter += 1;
  const username = `sync${Date.now().toString(36)}${nameCounter}`;
  assert.equal((await api('/auth/register', { username, password: PASSWORD })).code, 200);
  const { data } = await api('/auth/login', { username, password: PASSWORD });
  const user = { username, token: data.token };
  await saveOnService(user, filename, content);
  return user;
}

function saveOnService(user, filename, content) {
  return api('/files/save', { username: user.username, filename, content }, user.token);
}

async function serviceContent(user, filename) {
  const query = `username=${encodeURIComponent(user.username)}&filename=${encodeURIComponent(filename)}`;
  const answer = await api(`/files/content?${query}`, null, user.token);
  return answer.code === 200 ? answer.data.content : null;
}

/** A device: a fresh context holding one unsynced scratch document, logged in through the dialog. */
async function device(user, label, storage = {}) {
  const scratch = [{ id: `scratch-${label}`, name: `scratch-${label}`, type: 'file', content: label, lastModified: 1, isSynced: false }];
  const session = await startPage(suite.browser, suite.server.origin, {
    storage: { vditor_language: 'zh', apiBaseUrl: `${suite.server.origin}/api`, vditor_files: JSON.stringify(scratch), ...storage },
  });
  sessions.push(session);
  const { page } = session;
  await recordMessages(page);
  await page.evaluate(() => window.quilloryTestHooks.showLoginModal());
  await page.click('#loginTabBtn');
  await page.fill('#loginUsername', user.username);
  await page.fill('#loginPassword', PASSWORD);
  await page.click('#loginSubmitBtn');
  await waitForMessage(page, '登录成功，开始同步文件');
  await page.waitForFunction((name) => window.files.some((entry) => entry.name === name), `scratch-${label}`);
  return page;
}

async function openDocument(page, name) {
  await page.waitForFunction((wanted) => window.files.some((entry) => entry.name === wanted), name);
  await page.evaluate(async (wanted) => {
    await window.quilloryTestHooks.openFile(window.files.find((entry) => entry.name === wanted).id);
  }, name);
  await page.waitForFunction(() => !!window.vditor);
}

/** Types a whole new text into the open document, as an edit (the save is left to the caller). */
function setEditorText(page, text) {
  return page.evaluate((value) => {
    window.vditor.setValue(value, true);
    window.unsavedChanges[window.currentFileId] = true;
    return window.vditor.getValue();
  }, text);
}

const editorText = (page) => page.evaluate(() => window.vditor.getValue());
const save = (page) => page.evaluate(() => window.quilloryTestHooks.saveCurrentFile());

const DOC = 'plan.md';
const BASE = 'alpha\n\nbeta\n\ngamma\n';

describe('two devices', () => {
  test('a save on one device reaches the other within one auto-sync interval', async (t) => {
    if (needsService(t)) return;
    const user = await userWithDocument(DOC, BASE);
    const storage = { quillory_test_auto_sync_interval_ms: String(SHORT_SYNC_INTERVAL_MS) };
    const a = await device(user, 'A', storage);
    const b = await device(user, 'B', storage);
    await openDocument(a, DOC);
    await openDocument(b, DOC);

    const sent = await setEditorText(a, 'alpha from A\n\nbeta\n\ngamma\n');
    const started = Date.now();
    await save(a);
    await b.waitForFunction((wanted) => window.vditor.getValue() === wanted, sent, { timeout: SHORT_SYNC_INTERVAL_MS * 3 });
    const roundTrip = Date.now() - started;
    t.diagnostic(`sync round-trip (save on A until visible on B): ${roundTrip} ms with a ${SHORT_SYNC_INTERVAL_MS} ms interval`);
    assert.equal(await serviceContent(user, DOC), sent);
  });

  test('both change a document: background sync keeps local text, an explicit save asks, each choice sticks', async (t) => {
    if (needsService(t)) return;
    const user = await userWithDocument(DOC, BASE);
    const a = await device(user, 'A');
    const b = await device(user, 'B');
    await openDocument(a, DOC);
    await openDocument(b, DOC);

    const cases = [
      { choice: 'local', fromA: 'A1\n\nbeta\n\ngamma\n', fromB: 'alpha\n\nbeta\n\nB1\n', expected: (local) => local },
      { choice: 'server', fromA: 'A2\n\nbeta\n\nB1\n', fromB: 'A1\n\nbeta\n\nB2\n', expected: (_local, server) => server },
      { choice: 'merge', fromA: 'A3\n\nbeta\n\nB1\n', fromB: 'A2\n\nbeta\n\nB3\n', expected: () => 'A3\n\nbeta\n\nB3\n' },
    ];
    let previous = BASE;
    for (const { choice, fromA, fromB, expected } of cases) {
      await openDocument(a, DOC);
      // Device A starts from what the service holds after the previous round.
      await a.evaluate(() => window.quilloryTestHooks.syncAllFiles());
      await a.waitForFunction((wanted) => window.vditor.getValue() === wanted, previous);
      const local = await setEditorText(b, fromB);
      const server = await setEditorText(a, fromA);
      await save(a);
      assert.equal(await serviceContent(user, DOC), server, `${choice}: A stored its text`);

      await b.evaluate(() => {
        window.__messages.length = 0;
        return window.quilloryTestHooks.syncAllFiles();
      });
      await waitForMessage(b, '检测到该文件存在远端更新，已保留本地修改等待后续处理');
      assert.equal(await editorText(b), local, `${choice}: background sync kept B's text`);
      assert.equal(await serviceContent(user, DOC), server, `${choice}: nothing overwritten`);

      await save(b);
      await b.waitForSelector('#conflictModalOverlay.show');
      assert.equal(await b.textContent('#conflictList .conflict-main strong'), `📝 ${DOC}`);
      assert.equal(await b.isChecked('input[name="conflict-0"][value="local"]'), true, 'local version preselected');
      if (choice === 'local') await assertComparisonView(b);
      if (choice === 'merge') await assertMergePreview(b, expected());
      await b.check(`input[name="conflict-0"][value="${choice}"]`);
      await b.click('#resolveConflictsBtn');
      await b.waitForSelector('#conflictModalOverlay.show', { state: 'hidden' });

      const chosen = expected(local, server);
      await b.waitForFunction((wanted) => window.vditor.getValue() === wanted, chosen);
      await waitFor(async () => (await serviceContent(user, DOC)) === chosen);
      // The next background sync must not bring the replaced text back.
      await b.evaluate(() => window.quilloryTestHooks.syncAllFiles());
      assert.equal(await editorText(b), chosen, `${choice}: B keeps the chosen text`);
      assert.equal(await serviceContent(user, DOC), chosen, `${choice}: the service holds the chosen text`);
      assert.deepEqual(await b.evaluate(() => window.pendingServerSync), {});
      previous = chosen;
    }
  });

  test('a document renamed on the service shows as a deletion conflict plus a new document', async (t) => {
    if (needsService(t)) return;
    const user = await userWithDocument(DOC, BASE);
    const b = await device(user, 'B');
    await saveOnService(user, 'renamed.md', BASE);
    await api('/files/delete', { username: user.username, filename: DOC }, user.token);

    await reloadPage(b);
    await b.waitForSelector('#conflictModalOverlay.show');
    assert.equal(await b.textContent('#conflictList .conflict-main strong'), `⚠️ ${DOC}`);
    assert.equal(await b.isChecked('input[name="conflict-0"][value="delete"]'), true);
    assert.equal(await b.locator('#conflictList .conflict-option').count(), 1);
    await b.click('#resolveConflictsBtn');
    await b.waitForSelector('#conflictModalOverlay.show', { state: 'hidden' });
    const names = await b.evaluate(() => window.files.map((entry) => entry.name).sort());
    assert.deepEqual(names, ['renamed.md', 'scratch-B']);
  });

  test('a save made while the service is unreachable stays pending, survives a reload and is sent after the load', async (t) => {
    if (needsService(t)) return;
    const user = await userWithDocument(DOC, BASE);
    const b = await device(user, 'B');
    await openDocument(b, DOC);
    await b.route('**/api/**', (route) => route.abort('internetdisconnected'));
    const offline = await setEditorText(b, 'written offline\n');
    await save(b);
    const pendingId = await b.evaluate(() => window.currentFileId);
    assert.deepEqual(JSON.parse(await b.evaluate(() => localStorage.getItem('vditor_pending_server_sync'))), { [pendingId]: true });
    assert.equal(await serviceContent(user, DOC), BASE);

    await b.unroute('**/api/**');
    await reloadPage(b);
    await waitFor(async () => (await serviceContent(user, DOC)) === offline);
    await b.waitForFunction(() => Object.keys(window.pendingServerSync).length === 0);
    assert.equal(await b.evaluate((id) => window.files.find((entry) => entry.id === id)?.content, pendingId), offline);
  });
});

/** The comparison view shows the changed lines; Escape closes it and leaves the conflict dialog open. */
async function assertComparisonView(page) {
  await page.click('#conflictList .diff-view-btn');
  await page.waitForSelector('#diffModalOverlay.show');
  assert.equal(await page.textContent('#diffFileName'), DOC);
  assert.ok((await page.locator('#diffContent .diff-removed').count()) > 0);
  assert.ok((await page.locator('#diffContent .diff-added').count()) > 0);
  await page.keyboard.press('Escape');
  await page.waitForSelector('#diffModalOverlay.show', { state: 'hidden' });
  assert.equal(await page.isVisible('#conflictModalOverlay.show'), true);
}

/** The merge preview selects "merge" and shows the engine's merged text. */
async function assertMergePreview(page, merged) {
  await page.click('#conflictList .merge-preview-btn');
  await page.waitForSelector('.merge-preview-overlay');
  assert.equal(await page.isChecked('input[name="conflict-0"][value="merge"]'), true);
  const shown = await page.$$eval('#mergePreviewMergedCode .merge-preview-line', (lines) => lines.map((line) => line.textContent.replace(/\u00a0/g, '')).join('\n'));
  assert.equal(shown, merged);
  await page.click('#closeMergePreviewBtn');
  await page.waitForSelector('.merge-preview-overlay', { state: 'detached' });
}

async function waitFor(condition, timeout = 10000) {
  const deadline = Date.now() + timeout;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error('condition not met in time');
    await new Promise((done) => setTimeout(done, 100));
  }
}
