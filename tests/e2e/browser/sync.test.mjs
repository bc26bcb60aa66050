// Cloud sync between two devices (two browser contexts) of one user against the real service:
// changes travel, conflicts are settled as chosen and stay settled, a document renamed elsewhere
// leaves this device with the new name, and saves made while the service is unreachable survive.

import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { useServedPage } from './harness.mjs';
import { reloadPage, waitForMessage } from './shellPage.mjs';
import { serviceApi } from '../lib/users.mjs';
import { openDevice, openDocument, waitFor } from './syncDevices.mjs';

const suite = useServedPage();
const SHORT_SYNC_INTERVAL_MS = 1000;
const NO_PERIODIC_SYNC_MS = 24 * 60 * 60 * 1000;
let sessions = [];

afterEach(async () => {
  for (const session of sessions) await session.context.close();
  sessions = [];
});

const api = () => serviceApi(suite.server.origin);
const serviceContent = (user, filename) => api().content(user, filename);

async function userWithDocument(filename, content) {
  const user = await api().register();
  await api().save(user, filename, content);
  return user;
}

/** A device: a fresh context holding one unsynced scratch document, logged in through the dialog. */
async function device(user, label, storage = {}) {
  const scratch = [
    {
      id: `scratch-${label}`,
      name: `scratch-${label}`,
      type: 'file',
      content: label,
      lastModified: 1,
      isSynced: false,
    },
  ];
  const { page } = await openDevice(suite, sessions, user, { vditor_files: JSON.stringify(scratch), ...storage });
  await page.waitForFunction((name) => window.files.some((entry) => entry.name === name), `scratch-${label}`);
  return page;
}

/** Types a whole new text into the open document, as an edit (the save is left to the caller). */
function setEditorText(page, text) {
  return page.evaluate((value) => {
    window.vditor.setValue(value, true);
    window.suiteHooks.markEdited();
    return window.vditor.getValue();
  }, text);
}

const editorText = (page) => page.evaluate(() => window.vditor.getValue());
const save = (page) => page.evaluate(() => window.saveCurrentFile());
// A save that raises the conflict dialog waits for the user's choice, so it is not awaited.
const startSave = (page) => page.evaluate(() => void window.saveCurrentFile());

const DOC = 'plan.md';
const BASE = 'alpha\n\nbeta\n\ngamma\n';

describe('two devices', () => {
  test('a save on one device reaches the other by auto-sync alone', async (t) => {
    const user = await userWithDocument(DOC, BASE);
    const storage = { quillory_test_auto_sync_interval_ms: String(SHORT_SYNC_INTERVAL_MS) };
    const a = await device(user, 'A', storage);
    const b = await device(user, 'B', storage);
    await openDocument(a, DOC);
    await openDocument(b, DOC);

    const sent = await setEditorText(a, 'alpha from A\n\nbeta\n\ngamma\n');
    const started = Date.now();
    await save(a);
    await b.waitForFunction((wanted) => window.vditor.getValue() === wanted, sent);
    const roundTrip = Date.now() - started;
    t.diagnostic(
      `sync round-trip (save on A until visible on B): ${roundTrip} ms with a ${SHORT_SYNC_INTERVAL_MS} ms interval`,
    );
    assert.equal(await serviceContent(user, DOC), sent);
  });

  test('both change a document: background sync keeps local text, an explicit save asks, each choice sticks', async () => {
    const user = await userWithDocument(DOC, BASE);
    // Only the passes this test starts run: a periodic pass of B between A's save and B's edit
    // would take A's text quietly, and B's edit would then be no conflict at all.
    const storage = { quillory_test_auto_sync_interval_ms: String(NO_PERIODIC_SYNC_MS) };
    const a = await device(user, 'A', storage);
    const b = await device(user, 'B', storage);
    await openDocument(a, DOC);
    await openDocument(b, DOC);

    const cases = [
      { choice: 'local', fromA: 'A1\n\nbeta\n\ngamma\n', fromB: 'alpha\n\nbeta\n\nB1\n', expected: (local) => local },
      {
        choice: 'server',
        fromA: 'A2\n\nbeta\n\nB1\n',
        fromB: 'A1\n\nbeta\n\nB2\n',
        expected: (_local, server) => server,
      },
      {
        choice: 'merge',
        fromA: 'A3\n\nbeta\n\nB1\n',
        fromB: 'A2\n\nbeta\n\nB3\n',
        expected: () => 'A3\n\nbeta\n\nB3\n',
      },
    ];
    let previous = BASE;
    for (const { choice, fromA, fromB, expected } of cases) {
      await openDocument(a, DOC);
      // Device A starts from what the service holds after the previous round.
      await a.evaluate(() => window.syncAllFiles());
      await a.waitForFunction((wanted) => window.vditor.getValue() === wanted, previous);
      // A saves before B edits: an auto-save of B's edit that reached the service first would
      // turn A's explicit save into the conflict, waiting for a choice nobody makes here.
      const server = await setEditorText(a, fromA);
      await save(a);
      // B's own auto-save may meet A's text first; either pass announces it.
      await b.evaluate(() => {
        window.__messages.length = 0;
      });
      const local = await setEditorText(b, fromB);
      assert.equal(await serviceContent(user, DOC), server, `${choice}: A stored its text`);

      await b.evaluate(() => window.syncAllFiles());
      await waitForMessage(b, '检测到该文件存在远端更新，已保留本地修改等待后续处理');
      assert.equal(await editorText(b), local, `${choice}: background sync kept B's text`);
      assert.equal(await serviceContent(user, DOC), server, `${choice}: nothing overwritten`);

      await startSave(b);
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
      await b.evaluate(() => window.syncAllFiles());
      assert.equal(await editorText(b), chosen, `${choice}: B keeps the chosen text`);
      assert.equal(await serviceContent(user, DOC), chosen, `${choice}: the service holds the chosen text`);
      assert.deepEqual(await b.evaluate(() => window.pendingServerSync), {});
      previous = chosen;
    }
  });

  test('a document renamed on the service and unchanged here takes its new name without a question', async () => {
    const user = await userWithDocument(DOC, BASE);
    const b = await device(user, 'B');
    await api().save(user, 'renamed.md', BASE);
    await api().remove(user, DOC);

    await reloadPage(b);
    await b.waitForFunction(() => window.files.some((entry) => entry.name === 'renamed.md'));
    const names = await b.evaluate(() => window.files.map((entry) => entry.name).sort());
    assert.deepEqual(names, ['renamed.md', 'scratch-B']);
    assert.equal(await b.isVisible('#conflictModalOverlay.show'), false);
  });

  test('a save made while the service is unreachable stays pending, survives a reload and is sent after the load', async () => {
    const user = await userWithDocument(DOC, BASE);
    const b = await device(user, 'B');
    await openDocument(b, DOC);
    await b.route('**/api/**', (route) => route.abort('internetdisconnected'));
    const offline = await setEditorText(b, 'written offline\n');
    await save(b);
    const pendingId = await b.evaluate(() => window.currentFileId);
    assert.deepEqual(await b.evaluate(() => window.pendingServerSync), { [pendingId]: true });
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
  const shown = await page.$$eval('#mergePreviewMergedCode .merge-preview-line', (lines) =>
    lines.map((line) => line.textContent.replace(/\u00a0/g, '')).join('\n'),
  );
  assert.equal(shown, merged);
  await page.click('#closeMergePreviewBtn');
  await page.waitForSelector('.merge-preview-overlay', { state: 'detached' });
}
