// Typing that never reached a save, in a real Chromium against the real service: the page's
// end-of-life saves, the draft a crashed page leaves behind, and the next start's recovery.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openPage, useServedPage } from './harness.mjs';
import { RECORD_MESSAGES_FROM_START, pageStarted, startPage, storedRecords, waitForMessage } from './shellPage.mjs';
import { loggedInStorage, registerUser, serviceApi } from '../lib/users.mjs';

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
  for (let attempt = 0; attempt < 16; attempt += 1) {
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

  test('a draft newer than the service copy is restored without asking', async () => {
    const user = await registerUser(served.server.origin);
    await serviceApi(served.server.origin).save(user, 'plan.md', 'service text');
    const draft = {
      fileId: 'p',
      fileName: 'plan.md',
      content: 'draft text',
      timestamp: Date.now() + 60_000,
      lastModified: Date.now(),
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
    await waitForMessage(page, '草稿「plan.md」已恢复');
    const entry = (await library(page)).find((item) => item.name === 'plan.md');
    assert.match(entry.content, /^draft text/);
    await context.close();
  });

  test('a service copy newer than the draft asks; OK keeps the service text and drops the draft', async () => {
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
    const { context, page } = await openPage(served.browser, served.server.origin, {
      beforeLoad: async (newPage) => {
        await newPage.addInitScript(RECORD_MESSAGES_FROM_START);
        await newPage.addInitScript(
          (values) => {
            if (sessionStorage.getItem('__prepared')) return;
            sessionStorage.setItem('__prepared', '1');
            for (const [key, value] of Object.entries(values)) localStorage.setItem(key, value);
          },
          {
            ...loggedInStorage(user),
            vditor_draft_backup: JSON.stringify(draft),
            vditor_files: JSON.stringify([doc('p', 'plan.md', 'service text')]),
          },
        );
        newPage.on('dialog', (dialog) => {
          newPage.__question = dialog.message();
          void dialog.accept();
        });
      },
    });
    await pageStarted(page);
    await waitForMessage(page, '已使用云端版本');
    assert.match(
      page.__question,
      /^文件「plan\.md」在两端都有修改：\n\n本地草稿时间: .+\n云端版本时间: .+\n\n云端版本较新。/,
    );
    assert.equal(await storedDraft(page), null);
    assert.match((await library(page)).find((item) => item.name === 'plan.md').content, /^service text/);
    assert.match(await serviceApi(served.server.origin).content(user, 'plan.md'), /^service text/);
    await context.close();
  });
});
