// Two devices of one user edit, create, rename and delete documents at random, now and then
// offline, against the real service. At the end both devices and the service agree, and every
// word typed is still somewhere the user can see it: in the library or in a version.

import assert from 'node:assert/strict';
import { after, test } from 'node:test';
import { useServedPage } from './harness.mjs';
import { reloadPage } from './shellPage.mjs';
import { serviceApi } from '../lib/users.mjs';
import { openDevice, typeAtEnd, waitFor, waitForLocalSave } from './syncDevices.mjs';

const suite = useServedPage();
const sessions = [];
after(async () => {
  for (const session of sessions) await session.context.close();
});

const ROUNDS = 20;
const FAST_SYNC = { quillory_test_auto_sync_interval_ms: '1000' };

/** A small deterministic generator, so a failing run can be replayed. */
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

const documentsOf = (page) =>
  page.evaluate(() =>
    window.files.filter((entry) => entry.type === 'file' && !entry.name.startsWith('.')).map((entry) => entry.name),
  );

async function answerDialog(page, value) {
  await page.waitForSelector('.custom-dialog-box');
  if (value !== undefined) await page.fill('.custom-dialog-input', value);
  await page.click('.custom-dialog-confirm');
  await page.waitForSelector('.custom-dialog-box', { state: 'detached' });
}

/**
 * A dialog still open from the previous turn (a notice that followed an answered one) is read out
 * and acknowledged, as the user would before going on.
 */
async function acknowledgeDialogs(page) {
  for (;;) {
    const message = await page.$eval('.custom-dialog-message', (node) => node.textContent).catch(() => null);
    if (message === null) return;
    console.log(`acknowledged a dialog: ${message}`);
    await page.click('.custom-dialog-confirm');
    await page.waitForSelector('.custom-dialog-box', { state: 'detached' }).catch(() => {});
  }
}

/** Settles every conflict dialog the page raises with its defaults (which keep every text). */
async function settleConflicts(page) {
  for (;;) {
    // The load from the service (the one running, shared, or a new one) either finishes or stops
    // at the conflict dialog, however long a busy machine takes to get there.
    const shown = await page.evaluate(
      () =>
        new Promise((resolve) => {
          void window.loadFilesFromServer().then(() => resolve(false));
          const look = () =>
            document.querySelector('#conflictModalOverlay.show') ? resolve(true) : setTimeout(look, 50);
          look();
        }),
    );
    if (!shown) return;
    await page.click('#resolveConflictsBtn');
    await page.waitForSelector('#conflictModalOverlay.show', { state: 'hidden' });
  }
}

const library = (page) =>
  page.evaluate(() =>
    window.files
      .filter((entry) => entry.type === 'file' && !entry.name.startsWith('.'))
      .map((entry) => `${entry.name}=${entry.content}`)
      .sort(),
  );

test(`${ROUNDS} rounds of random edits, renames and deletions on two devices end in agreement, every word kept`, async (t) => {
  const random = generator(Number(process.env.QUILLORY_SYNC_SEED ?? 20261216));
  const pick = (items) => items[Math.floor(random() * items.length)];
  const service = serviceApi(suite.server.origin);
  const user = await service.register('rand');
  for (const name of ['one.md', 'two.md', 'three.md']) await service.save(user, name, `${name} start\n`);
  const devices = [
    await openDevice(suite, sessions, user, FAST_SYNC),
    await openDevice(suite, sessions, user, FAST_SYNC),
  ];
  const typed = [];
  const deletedByUser = new Set();
  const names = new Set(['one.md', 'two.md', 'three.md']);
  let counter = 0;

  for (let round = 0; round < ROUNDS; round += 1) {
    for (const [index, device] of devices.entries()) {
      const { page, context } = device;
      const offline = random() < 0.3;
      await context.setOffline(offline);
      await acknowledgeDialogs(page);
      const documents = await documentsOf(page);
      const action = pick(['type', 'type', 'type', 'create', 'rename', 'delete']);
      counter += 1;
      const marker = `w${round}d${index}n${counter}`;
      if (action === 'type' && documents.length > 0) {
        const into = pick(documents);
        // The other device may have removed it a moment ago; then the round passes.
        const opened = await page.evaluate(async (wanted) => {
          const entry = window.files.find((item) => item.name === wanted);
          if (entry) await window.openFile(entry.id);
          return !!entry && window.currentFileId === entry.id;
        }, into);
        if (!opened) continue;
        await typeAtEnd(page, ` ${marker}`);
        if (process.env.SYNC_DEBUG) console.log('type', marker, 'into', into, offline ? 'offline' : 'online');
        await waitForLocalSave(page, marker);
        typed.push(marker);
      } else if (action === 'create' || documents.length === 0) {
        if (process.env.SYNC_DEBUG) console.log('create', marker, index, offline ? 'offline' : 'online');
        const name = `new-${marker}`;
        names.add(name);
        void page.evaluate(() => void window.createNewFile());
        await answerDialog(page, name);
        await page.waitForFunction(
          (wanted) => window.files.find((entry) => entry.id === window.currentFileId)?.name === wanted,
          name,
        );
      } else if (action === 'rename') {
        const target = pick(documents);
        const name = `renamed-${marker}`;
        names.add(name);
        if (process.env.SYNC_DEBUG) console.log('rename', target, '->', name, index, offline ? 'offline' : 'online');
        const asked = await page.evaluate((wanted) => {
          const entry = window.files.find((item) => item.name === wanted);
          if (entry) void window.renameFile(entry.id);
          return !!entry;
        }, target);
        if (asked) await answerDialog(page, name);
      } else if (documents.length > 1) {
        const target = pick(documents);
        if (process.env.SYNC_DEBUG) console.log('delete', target, index, offline ? 'offline' : 'online');
        // Words in a document the user deletes are gone by their own choice.
        const content = await page.evaluate((wanted) => {
          const entry = window.files.find((item) => item.name === wanted);
          if (entry) void window.deleteFile(entry.id);
          return entry ? entry.content : null;
        }, target);
        if (content !== null) {
          for (const word of typed) if (content.includes(word)) deletedByUser.add(word);
          await answerDialog(page);
        }
      }
      await page.waitForTimeout(Math.floor(random() * 1500));
    }
  }

  // Everyone back online; each device loads once more and settles what its user must decide.
  if (process.env.SYNC_DEBUG) {
    for (const { page } of devices) {
      page.on('console', (message) => console.log('PAGE', message.type(), message.text().slice(0, 300)));
      page.on('dialog', (dialog) => console.log('DIALOG', dialog.message().slice(0, 200)));
      console.log(
        'BEFORE',
        JSON.stringify(await library(page)),
        JSON.stringify(await page.evaluate(() => ({ pending: window.pendingServerSync }))),
      );
    }
  }
  for (const { page, context } of devices) {
    await context.setOffline(false);
    await reloadPage(page);
    await settleConflicts(page);
  }
  await waitFor(
    async () => {
      const [a, b] = await Promise.all(devices.map(({ page }) => library(page)));
      const onService = [];
      for (const name of await service.names(user)) {
        if (!name.endsWith('/') && !name.startsWith('.'))
          onService.push(`${name}=${await service.content(user, name)}`);
      }
      onService.sort();
      return JSON.stringify(a) === JSON.stringify(b) && JSON.stringify(a) === JSON.stringify(onService);
    },
    60000,
    'both devices and the service hold the same library',
  );

  const [final] = await Promise.all(devices.map(({ page }) => library(page)));
  const versions = [];
  for (const name of [...names, ...(await service.names(user))])
    versions.push(...(await service.history(user, name)).map((version) => version.content));
  const visible = [...final, ...versions].join('\n');
  const lost = typed.filter((marker) => !visible.includes(marker) && !deletedByUser.has(marker));
  if (process.env.SYNC_DEBUG) console.log('FINAL', JSON.stringify(final));
  t.diagnostic(
    `${typed.length} words typed (${deletedByUser.size} deleted with their document by the user), ${final.length} documents at the end, ${versions.length} versions`,
  );
  assert.deepEqual(lost, [], 'every typed word is in the library or a version');
});
