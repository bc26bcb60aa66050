// Sync between two devices of one user must never lose what the user typed: offline edits,
// logins in between, restarts, deletions elsewhere and merges of conflicting lines. Each case
// is played as a user would meet it, against the real service.

import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { useServedPage } from './harness.mjs';
import { PASSWORD, serviceApi } from '../lib/users.mjs';
import { recordMessages, reloadPage, startPage, waitForMessage } from './shellPage.mjs';
import {
  editorText,
  hasDocument,
  logIn,
  openDevice,
  openDocument,
  storedText,
  typeAtEnd,
  waitFor,
  waitForLocalSave,
} from './syncDevices.mjs';

const suite = useServedPage();
let sessions = [];
const FAST_SYNC = { quillory_test_auto_sync_interval_ms: '1000' };

afterEach(async () => {
  for (const session of sessions) await session.context.close();
  sessions = [];
});

const api = () => serviceApi(suite.server.origin);

/** Save in the Edit menu of the menu bar, as a user would. */
async function saveFromMenu(page) {
  await page.click('#desktopEditBtn');
  await page.click('#desktopEditSaveBtn');
}
const BASE = 'alpha\n\nbeta\n\ngamma\n';

async function userWith(documents) {
  const service = api();
  const user = await service.register();
  for (const [name, content] of Object.entries(documents))
    assert.equal((await service.save(user, name, content)).code, 200);
  return user;
}

describe('offline edits survive', () => {
  test('logging in again after a password change keeps the text typed meanwhile and sends it', async () => {
    const service = api();
    const user = await userWith({ 'D.md': BASE, 'D2.md': BASE });
    const b = await openDevice(suite, sessions, user, FAST_SYNC);
    await openDocument(b.page, 'D.md');

    await b.context.setOffline(true);
    await typeAtEnd(b.page, ' typed-offline-X');
    await waitForLocalSave(b.page, 'typed-offline-X');

    const newPassword = 'Changed-pass2';
    assert.equal(
      (
        await service.call('/auth/change_password', {
          username: user.username,
          current_password: PASSWORD,
          new_password: newPassword,
        })
      ).code,
      200,
    );
    await b.context.setOffline(false);
    await b.page.waitForSelector('#loginModalOverlay.show');
    await b.page.click('#loginModalCloseBtn');

    await openDocument(b.page, 'D2.md');
    await typeAtEnd(b.page, ' typed-logged-out-Y');
    await waitForLocalSave(b.page, 'typed-logged-out-Y');

    await logIn(b.page, user, newPassword);
    const fresh = {
      ...user,
      token: (await service.call('/auth/login', { username: user.username, password: newPassword })).data.token,
    };
    await waitFor(
      async () => (await service.content(fresh, 'D.md'))?.includes('typed-offline-X'),
      15000,
      'X on the service',
    );
    await waitFor(
      async () => (await service.content(fresh, 'D2.md'))?.includes('typed-logged-out-Y'),
      15000,
      'Y on the service',
    );
    // A few more background passes must not take the service's older text back.
    await b.page.waitForTimeout(2500);
    assert.match(await storedText(b.page, 'D.md'), /typed-offline-X/);
    assert.match(await storedText(b.page, 'D2.md'), /typed-logged-out-Y/);
  });

  // The page is left twice: closed while offline (nothing can leave), and reloaded online (the
  // page's last-moment save goes out and must not overwrite what the other device saved).
  for (const leaving of ['closed offline, started online', 'reloaded online']) {
    test(`a restart with a pending offline edit asks before replacing what another device saved (${leaving})`, async () => {
      const service = api();
      const user = await userWith({ 'D.md': BASE });
      const a = await openDevice(suite, sessions, user);
      const b = await openDevice(suite, sessions, user);
      await openDocument(b.page, 'D.md');
      await b.context.setOffline(true);
      await typeAtEnd(b.page, ' from-B-offline');
      await waitForLocalSave(b.page, 'from-B-offline');

      await openDocument(a.page, 'D.md');
      await typeAtEnd(a.page, ' from-A-online');
      await waitFor(
        async () => (await service.content(user, 'D.md'))?.includes('from-A-online'),
        10000,
        "A's text on the service",
      );

      let page = b.page;
      if (leaving === 'reloaded online') {
        await b.context.setOffline(false);
        await reloadPage(page);
      } else {
        const next = await b.context.newPage();
        await page.close({ runBeforeUnload: true });
        await page.waitForEvent('close');
        await b.context.setOffline(false);
        page = next;
        await page.goto(`${suite.server.origin}/index.html`);
      }
      await page.waitForSelector('#conflictModalOverlay.show');
      assert.match(await service.content(user, 'D.md'), /from-A-online/, "the service still holds A's text");
      assert.doesNotMatch(await service.content(user, 'D.md'), /from-B-offline/);
      // Keeping B's version sends it; A's text is kept as a version.
      await page.check('input[name="conflict-0"][value="local"]');
      await page.click('#resolveConflictsBtn');
      await waitFor(
        async () => (await service.content(user, 'D.md'))?.includes('from-B-offline'),
        10000,
        "B's text on the service",
      );
      assert.ok(
        (await service.history(user, 'D.md')).some((version) => version.content.includes('from-A-online')),
        "A's text in the history",
      );
    });
  }

  test('both devices offline on different documents: both texts reach the service and the other device', async () => {
    const service = api();
    const user = await userWith({ 'one.md': BASE, 'two.md': BASE });
    const a = await openDevice(suite, sessions, user, FAST_SYNC);
    const b = await openDevice(suite, sessions, user, FAST_SYNC);
    await openDocument(a.page, 'one.md');
    await openDocument(b.page, 'two.md');
    await a.context.setOffline(true);
    await b.context.setOffline(true);
    await typeAtEnd(a.page, ' edit-on-A');
    await typeAtEnd(b.page, ' edit-on-B');
    await waitForLocalSave(a.page, 'edit-on-A');
    await waitForLocalSave(b.page, 'edit-on-B');
    await a.context.setOffline(false);
    await b.context.setOffline(false);

    await waitFor(
      async () => (await service.content(user, 'one.md'))?.includes('edit-on-A'),
      10000,
      'A on the service',
    );
    await waitFor(
      async () => (await service.content(user, 'two.md'))?.includes('edit-on-B'),
      10000,
      'B on the service',
    );
    await waitFor(async () => (await storedText(a.page, 'two.md'))?.includes('edit-on-B'), 10000, 'B on A');
    await waitFor(async () => (await storedText(b.page, 'one.md'))?.includes('edit-on-A'), 10000, 'A on B');
  });
});

describe('documents made or removed elsewhere', () => {
  test('a document deleted on another device is not brought back by a save of the unchanged copy', async () => {
    const service = api();
    const user = await userWith({ 'D.md': BASE, 'other.md': 'other\n' });
    const a = await openDevice(suite, sessions, user);
    const b = await openDevice(suite, sessions, user);
    await openDocument(b.page, 'D.md');

    await openDocument(a.page, 'D.md');
    await a.page.evaluate(() => void window.deleteFile(window.currentFileId));
    await a.page.click('.custom-dialog-confirm');
    await waitFor(async () => (await service.content(user, 'D.md')) === null, 10000, 'D gone from the service');

    await openDocument(b.page, 'other.md');
    await b.page.waitForTimeout(1500);
    assert.equal(await service.content(user, 'D.md'), null, 'the switch did not upload D again');
    await waitFor(async () => !(await hasDocument(b.page, 'D.md')), 10000, 'D gone from B');
  });

  test('a document deleted elsewhere after this device changed it is offered back, never dropped', async () => {
    const service = api();
    const user = await userWith({ 'D.md': BASE });
    const b = await openDevice(suite, sessions, user);
    await openDocument(b.page, 'D.md');
    await b.context.setOffline(true);
    await typeAtEnd(b.page, ' kept-by-B');
    await waitForLocalSave(b.page, 'kept-by-B');
    await service.remove(user, 'D.md');
    await b.context.setOffline(false);

    await b.page.evaluate(() => void window.saveCurrentFile());
    await b.page.waitForSelector('#conflictModalOverlay.show');
    assert.equal(
      await b.page.isChecked('input[name="conflict-0"][value="upload"]'),
      true,
      'a changed copy is offered for upload first',
    );
    await b.page.click('#resolveConflictsBtn');
    await waitFor(
      async () => (await service.content(user, 'D.md'))?.includes('kept-by-B'),
      10000,
      'D back on the service',
    );
  });

  test('a document made on another device appears without a restart', async () => {
    const service = api();
    const user = await userWith({ 'D.md': BASE });
    const b = await openDevice(suite, sessions, user, FAST_SYNC);
    await service.save(user, 'made-elsewhere.md', 'new text\n');
    await waitFor(() => hasDocument(b.page, 'made-elsewhere.md'), 10000, 'the new document on B');
    assert.equal(await storedText(b.page, 'made-elsewhere.md'), 'new text\n');
  });
});

describe('conflicts and versions', () => {
  test('merging a conflict inside one line keeps both sides byte for byte, settled by the user', async () => {
    const service = api();
    const user = await userWith({ 'D.md': 'intro\n\nshared line\n\noutro\n' });
    const b = await openDevice(suite, sessions, user);
    await openDocument(b.page, 'D.md');
    await b.context.setOffline(true);
    await typeAtEnd(b.page, ' local-words');
    await waitForLocalSave(b.page, 'local-words');
    const local = await storedText(b.page, 'D.md');
    // The other device wrote other words on the very line this one changed.
    const remote = local.replace('local-words', 'remote-words');
    await service.save(user, 'D.md', remote);
    await b.context.setOffline(false);

    await b.page.evaluate(() => void window.saveCurrentFile());
    await b.page.waitForSelector('#conflictModalOverlay.show');
    await b.page.click('#conflictList .merge-preview-btn');
    await b.page.waitForSelector('.merge-preview-overlay');
    await b.page.click('.merge-preview-conflict-item [data-choice="both"]');
    await b.page.click('#closeMergePreviewBtn');
    await b.page.click('#resolveConflictsBtn');

    const localLines = local.split('\n');
    const remoteLines = remote.split('\n');
    const differing = localLines.findIndex((line, index) => line !== remoteLines[index]);
    const expected = [
      ...localLines.slice(0, differing),
      localLines[differing],
      remoteLines[differing],
      ...localLines.slice(differing + 1),
    ].join('\n');
    await waitFor(
      async () => (await service.content(user, 'D.md')) === expected,
      10000,
      'the settled merge on the service',
    );
    assert.equal(await storedText(b.page, 'D.md'), expected);
    assert.equal(await editorText(b.page), expected);
  });

  test('an explicit save makes a version even after the auto-save stored the text, and says where the text is', async () => {
    const service = api();
    const user = await userWith({ 'D.md': BASE });
    const b = await openDevice(suite, sessions, user);
    await openDocument(b.page, 'D.md');
    await typeAtEnd(b.page, ' versioned');
    await waitForLocalSave(b.page, 'versioned');
    await waitFor(
      async () => (await service.content(user, 'D.md'))?.includes('versioned'),
      10000,
      'auto-save on the service',
    );
    await saveFromMenu(b.page);
    await waitForMessage(b.page, '已保存到云端');
    await waitFor(
      async () => (await service.history(user, 'D.md'))[0]?.content.includes('versioned'),
      10000,
      'a version',
    );
    const versions = (await service.history(user, 'D.md')).length;
    await b.page.evaluate(() => {
      window.__messages.length = 0;
    });
    await saveFromMenu(b.page);
    // Announced once the save, and the version request it makes, are done.
    await waitForMessage(b.page, '已保存到云端');
    assert.equal(
      (await service.history(user, 'D.md')).length,
      versions,
      'saving the same text again makes no second version',
    );

    await b.context.setOffline(true);
    await typeAtEnd(b.page, ' offline');
    await saveFromMenu(b.page);
    await waitForMessage(b.page, '已保存在本设备，联网后自动上传');
  });
});

describe('answers of the wrong shape', () => {
  test('a file list of the wrong shape fails the load clearly and keeps every document', async () => {
    const user = await userWith({ 'kept.md': 'kept\n' });
    const { page } = await openDevice(suite, sessions, user);
    await waitFor(() => hasDocument(page, 'kept.md'), 10000, 'kept.md loaded');
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(message.text());
    });
    await page.route(/\/api\/files\?/, (route) =>
      route.fulfill({
        contentType: 'application/json',
        body: JSON.stringify({ code: 200, message: 'OK', data: { files: { 'kept.md': 'gone' } } }),
      }),
    );
    assert.equal(await page.evaluate(() => window.loadFilesFromServer()), 'device');
    assert.equal(await storedText(page, 'kept.md'), 'kept\n');
    assert.equal(problems.filter((problem) => problem.includes('TypeError')).length, 0, problems.join('\n'));
    assert.ok(
      problems.some((problem) => problem.includes('/files: data.files is object, not an array')),
      problems.join('\n'),
    );
  });
});

describe('another account on the same device', () => {
  test("an account's editable shares never decide the next account's documents", async () => {
    const first = await userWith({});
    const second = await userWith({ 'shared.md': 'second account text\n' });
    const session = await startPage(suite.browser, suite.server.origin, {
      storage: { vditor_language: 'zh', apiBaseUrl: `${suite.server.origin}/api` },
    });
    sessions.push(session);
    const { page } = session;
    // This service keeps no shares: the list is answered for the first account only, and the
    // second account's request fails as a dropped connection would.
    await page.route(/\/api\/share\/list/, (route) =>
      new URL(route.request().url()).searchParams.get('username') === first.username
        ? route.fulfill({
            contentType: 'application/json',
            body: JSON.stringify({
              code: 200,
              message: 'OK',
              data: { shares: [{ filename: 'shared.md', mode: 'edit', is_expired: false }] },
            }),
          })
        : route.abort(),
    );
    await recordMessages(page);
    await logIn(page, first);
    await page.click('#desktopLoginBtn');
    await page.click('#logoutItem');
    await waitForMessage(page, '已退出登录');

    // The guest writes a document the second account also holds, with other words.
    await page.evaluate(() =>
      window.suiteHooks.dispatch({
        type: 'add',
        entries: [
          { id: 'guest-shared', name: 'shared.md', type: 'file', content: 'guest text\n', lastModified: Date.now() },
        ],
      }),
    );
    // The first login's message must not stand in for the second's.
    await page.evaluate(() => (window.__messages.length = 0));
    await logIn(page, second);
    await page.waitForSelector('#conflictModalOverlay.show');
    assert.equal(await storedText(page, 'shared.md'), 'guest text\n');
  });
});
