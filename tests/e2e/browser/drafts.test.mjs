// Typing that never reached a save, in a real Chromium against the real service: the page's
// end-of-life saves, the draft a crashed page leaves behind, and the next start's recovery.

import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { useServedPage } from './harness.mjs';
import {
  RECORD_MESSAGES_FROM_START,
  answerDialog,
  pageStarted,
  promiseDialog,
  startPage,
  storedRecords,
  waitForMessage,
} from './shellPage.mjs';
import { loggedInStorage, registerUser, serviceApi } from '../lib/users.mjs';
import { messages } from './shellPage.mjs';
import { openDevice, openDocument, storedText, typeAtEnd, waitFor, waitForLocalSave } from './syncDevices.mjs';

const served = useServedPage();

function editorReady(page) {
  return page.waitForFunction(
    () => window.vditorReady === true && typeof window.vditor?.getValue === 'function' && !!window.currentFileId,
  );
}

function library(page) {
  return storedRecords(page);
}

async function storedDraft(page) {
  return (await storedRecords(page, 'drafts'))[0] ?? null;
}

const doc = (id, name, content) => ({ id, name, type: 'file', content, lastModified: 1, isSynced: true });

/**
 * Types `marker` and answers the draft once it holds it: the backup follows typing within a
 * fraction of a second, well before the auto-save a second after the last key.
 */
async function typeUntilBackedUp(page, marker) {
  await page.click('.vditor-wysiwyg pre.vditor-reset');
  await page.keyboard.press('End');
  await page.keyboard.type(marker);
  // A busy machine may take over a second to back the draft up: the bound is a generous time.
  for (const deadline = Date.now() + 10000; Date.now() < deadline;) {
    const draft = await storedDraft(page);
    if (draft?.content.includes(marker)) return draft;
    await page.waitForTimeout(50);
  }
  throw new Error('no draft was backed up while typing');
}

/** Kills the renderer, as a crash or a killed program would: no leave event runs. */
async function crash(context, page) {
  const cdp = await context.newCDPSession(page);
  const crashed = new Promise((done) => page.once('crash', done));
  // The command never answers: its renderer is gone.
  cdp.send('Page.crash').catch(() => undefined);
  await crashed;
}

async function nextStart(context, origin, initScript) {
  const page = await context.newPage();
  if (initScript) await page.addInitScript(initScript);
  await page.goto(`${origin}/index.html`);
  await pageStarted(page);
  return page;
}

describe('a guest', () => {
  test('typing then closing the page keeps the text in the library for the next start', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin);
    await editorReady(page);
    await page.click('.vditor-wysiwyg pre.vditor-reset');
    await page.keyboard.press('End');
    await page.keyboard.type('closed right after typing');
    const openId = await page.evaluate(() => window.currentFileId);
    await page.close();

    const next = await nextStart(context, served.server.origin);
    const entry = (await library(next)).find((item) => item.id === openId);
    assert.match(entry.content, /closed right after typing/);
    await context.close();
  });

  test('a crashed page leaves a draft that the next start restores without asking', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin);
    await editorReady(page);
    const draft = await typeUntilBackedUp(page, 'crash-proof');
    assert.notEqual(draft.sessionId, '');
    await crash(context, page);

    const next = await nextStart(context, served.server.origin, RECORD_MESSAGES_FROM_START);
    const asked = [];
    next.on('dialog', (dialog) => {
      asked.push(dialog.message());
      void dialog.dismiss();
    });
    await waitForMessage(next, `草稿「${draft.fileName}」已恢复`);
    const entry = (await library(next)).find((item) => item.id === draft.fileId);
    assert.equal(entry.content, draft.content);
    assert.equal(await storedDraft(next), null);
    assert.deepEqual(asked, []);
    // The same page instance never offers its own draft when it becomes visible again.
    await next.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
    assert.deepEqual(asked, []);
    await context.close();
  });

  test('a draft whose document was deleted meanwhile re-creates it under its name', async () => {
    const lost = {
      fileId: 'gone',
      fileName: 'notes/lost.md',
      content: '# lost\nstill here',
      timestamp: Date.now() - 5000,
      lastModified: Date.now() - 5000,
      sessionId: 'an-ended-page',
    };
    const { context, page } = await startPage(served.browser, served.server.origin, {
      initScript: RECORD_MESSAGES_FROM_START,
      storage: { vditor_draft_backup: JSON.stringify(lost), vditor_files: JSON.stringify([doc('a', 'a.md', 'kept')]) },
    });
    await waitForMessage(page, '草稿「notes/lost.md」已恢复');
    const entries = await library(page);
    assert.equal(
      entries.find((item) => item.name === 'notes/lost.md' && item.type === 'file')?.content,
      '# lost\nstill here',
    );
    assert.ok(entries.some((item) => item.name === 'notes' && item.type === 'folder'));
    assert.match(entries.find((item) => item.id === 'a').content, /^kept/);
    await context.close();
  });
});

describe('a logged-in user', () => {
  test('closing the page right after typing sends the text to the service', async () => {
    const user = await registerUser(served.server.origin);
    await serviceApi(served.server.origin).save(user, 'beacon.md', 'before');
    const { context, page } = await startPage(served.browser, served.server.origin, {
      storage: {
        ...loggedInStorage(user),
        vditor_files: JSON.stringify([doc('b', 'beacon.md', 'before')]),
        vditor_last_opened_file: 'b',
      },
    });
    // The load from the service decides the ids, so the document is found by its name.
    await page.waitForFunction(
      () =>
        window.vditorReady === true &&
        window.files.find((entry) => entry.id === window.currentFileId)?.name === 'beacon.md',
    );
    await page.click('.vditor-wysiwyg pre.vditor-reset');
    await page.keyboard.press('End');
    await page.keyboard.type(' and after');
    await page.close();
    let copy = null;
    for (let waited = 0; waited < 10_000 && !/and after/.test(copy ?? ''); waited += 250) {
      await new Promise((done) => setTimeout(done, 250));
      copy = await serviceApi(served.server.origin).content(user, 'beacon.md');
    }
    assert.match(copy, /^before\s+and after/);
    await context.close();
  });

  test('a draft written on the text the service still holds is restored without asking', async () => {
    const user = await registerUser(served.server.origin);
    // The text as the editor keeps it (with its final line break), so opening it changes nothing.
    const serviceText = 'service text\n';
    await serviceApi(served.server.origin).save(user, 'plan.md', serviceText);
    const draft = {
      fileId: 'p',
      fileName: 'plan.md',
      content: 'draft text',
      timestamp: Date.now() - 60_000,
      lastModified: Date.now() - 60_000,
      sessionId: 'an-ended-page',
      base: serviceText,
    };
    const { context, page } = await startPage(served.browser, served.server.origin, {
      initScript: RECORD_MESSAGES_FROM_START,
      storage: {
        ...loggedInStorage(user),
        vditor_draft_backup: JSON.stringify(draft),
        vditor_files: JSON.stringify([doc('p', 'plan.md', serviceText)]),
      },
    });
    await waitForMessage(page, '草稿「plan.md」已恢复');
    const entry = (await library(page)).find((item) => item.name === 'plan.md');
    assert.match(entry.content, /^draft text/);
    await context.close();
  });

  test("a draft of older pages (no base) that differs from the service asks in the page's dialog", async () => {
    const user = await registerUser(served.server.origin);
    await serviceApi(served.server.origin).save(user, 'plan.md', 'service text');
    const draft = {
      fileId: 'p',
      fileName: 'plan.md',
      content: 'older draft',
      timestamp: Date.now() - 60_000,
      lastModified: Date.now() - 60_000,
      sessionId: 'an-ended-page',
    };
    const { context, page } = await startPage(served.browser, served.server.origin, {
      initScript: RECORD_MESSAGES_FROM_START,
      storage: {
        ...loggedInStorage(user),
        vditor_draft_backup: JSON.stringify(draft),
        vditor_files: JSON.stringify([doc('p', 'plan.md', 'service text')]),
      },
    });
    const question = await promiseDialog(page);
    assert.match(question.message, /^文件「plan\.md」在两端都有修改：本地草稿时间: .+云端版本时间: .+云端版本较新。/);
    assert.deepEqual(question.buttons, ['恢复本地草稿', '使用云端版本']);
    await answerDialog(page, 'confirm');
    await waitForMessage(page, '已使用云端版本');
    assert.equal(await storedDraft(page), null);
    assert.match((await library(page)).find((item) => item.name === 'plan.md').content, /^service text/);
    assert.match(await serviceApi(served.server.origin).content(user, 'plan.md'), /^service text/);
    await context.close();
  });
});

describe("a draft meets another device's newer text", () => {
  const BASE = 'alpha\n\nbeta\n\ngamma\n';
  const FROM_A = BASE.replace('alpha', 'alpha from-A');
  let sessions = [];
  afterEach(async () => {
    for (const session of sessions) await session.context.close();
    sessions = [];
  });
  const service = () => serviceApi(served.server.origin);

  async function userWithDocument() {
    const user = await service().register();
    assert.equal((await service().save(user, 'D.md', BASE)).code, 200);
    return user;
  }

  /** Device B types at the end of D.md and its page ends before the save: only the draft holds the words. */
  async function draftLeftByCrash(user, marker) {
    const b = await openDevice(served, sessions, user);
    await openDocument(b.page, 'D.md');
    await typeAtEnd(b.page, marker);
    await waitFor(async () => (await storedDraft(b.page))?.content.includes(marker.trim()), 5000, 'the draft');
    await crash(b.context, b.page);
    return b;
  }

  async function restart(device) {
    return nextStart(device.context, served.server.origin, RECORD_MESSAGES_FROM_START);
  }

  for (const answer of ['use the service text', 'recover the draft']) {
    test(`answering "${answer}" never loses the other device's text`, async () => {
      const user = await userWithDocument();
      const b = await draftLeftByCrash(user, ' from-B');
      assert.equal((await service().save(user, 'D.md', FROM_A)).code, 200);

      const page = await restart(b);
      const question = await promiseDialog(page);
      assert.match(question.message, /^文件「D\.md」在两端都有修改：/);
      assert.deepEqual(question.buttons, ['恢复本地草稿', '使用云端版本']);
      if (answer === 'use the service text') {
        await answerDialog(page, 'confirm');
        await waitForMessage(page, '已使用云端版本');
        assert.equal(await service().content(user, 'D.md'), FROM_A);
        assert.equal(await storedText(page, 'D.md'), FROM_A);
        // The words set aside stay reachable as a version.
        await waitFor(
          async () => (await service().history(user, 'D.md')).some((version) => version.content.includes('from-B')),
          10000,
          "B's draft in the history",
        );
      } else {
        await answerDialog(page, 'cancel');
        // The recovered draft meets A's copy as a conflict; nothing was sent over it.
        await page.waitForSelector('#conflictModalOverlay.show');
        assert.equal(await service().content(user, 'D.md'), FROM_A);
        await page.check('input[name="conflict-0"][value="merge"]');
        await page.click('#resolveConflictsBtn');
        await waitFor(
          async () => /from-A[\s\S]*from-B/.test((await service().content(user, 'D.md')) ?? ''),
          10000,
          'both lines on the service',
        );
        assert.match(await storedText(page, 'D.md'), /from-A[\s\S]*from-B/);
      }
      assert.equal(await storedDraft(page), null);
    });
  }

  test('closing during the conflict, then merging after the restart, keeps both lines and applies no draft', async () => {
    const user = await userWithDocument();
    const b = await openDevice(served, sessions, user);
    await openDocument(b.page, 'D.md');
    await b.context.setOffline(true);
    await typeAtEnd(b.page, ' from-B');
    await waitForLocalSave(b.page, 'from-B');
    const pending = await storedText(b.page, 'D.md');
    await waitFor(async () => (await storedDraft(b.page)) === null, 5000, 'the draft ended by the local save');
    assert.equal((await service().save(user, 'D.md', FROM_A)).code, 200);
    // A draft an ended page left behind with this device's words only, written on the old base.
    const stale = {
      fileId: await b.page.evaluate(() => window.currentFileId),
      fileName: 'D.md',
      content: `${pending} more-B`,
      timestamp: Date.now(),
      lastModified: Date.now(),
      sessionId: 'an-ended-page',
      base: BASE,
    };
    await b.page.evaluate((draft) => localStorage.setItem('vditor_draft_backup', JSON.stringify(draft)), stale);
    const second = await b.context.newPage();
    await b.page.close({ runBeforeUnload: true });
    await b.page.waitForEvent('close');
    await b.context.setOffline(false);
    await second.goto(`${served.server.origin}/index.html`);
    await second.waitForSelector('#conflictModalOverlay.show');
    await second.close();

    const page = await restart(b);
    await page.waitForSelector('#conflictModalOverlay.show');
    await page.check('input[name="conflict-0"][value="merge"]');
    await page.click('#resolveConflictsBtn');
    await waitFor(
      async () => /from-A[\s\S]*from-B/.test((await service().content(user, 'D.md')) ?? ''),
      10000,
      'the merge on the service',
    );
    // The draft's words were set aside as a version, not applied over the merge.
    await waitFor(
      async () => (await service().history(user, 'D.md')).some((version) => version.content.includes('more-B')),
      10000,
      'the draft as a version',
    );
    assert.equal(await storedDraft(page), null);
    assert.match(await storedText(page, 'D.md'), /from-A[\s\S]*from-B/);
    assert.doesNotMatch(await storedText(page, 'D.md'), /more-B/);
    assert.equal(await page.locator('.custom-dialog-box').count(), 0, 'no recovery question');
    assert.deepEqual(
      (await messages(page)).filter((line) => line.includes('已恢复')),
      [],
    );
  });

  test('a draft whose text was saved is never offered', async () => {
    const user = await userWithDocument();
    const b = await openDevice(served, sessions, user);
    await openDocument(b.page, 'D.md');
    await typeAtEnd(b.page, ' saved-B');
    await waitFor(async () => (await service().content(user, 'D.md'))?.includes('saved-B'), 10000, 'the save');
    await waitFor(async () => (await storedDraft(b.page)) === null, 5000, 'the draft ended by the save');
    await crash(b.context, b.page);
    const fromA = (await service().content(user, 'D.md')).replace('alpha', 'alpha from-A');
    assert.equal((await service().save(user, 'D.md', fromA)).code, 200);

    const page = await restart(b);
    await waitFor(async () => (await storedText(page, 'D.md')) === fromA, 10000, "A's text on B");
    assert.equal(await page.locator('.custom-dialog-box').count(), 0);
    assert.equal(await service().content(user, 'D.md'), fromA);
  });
});
