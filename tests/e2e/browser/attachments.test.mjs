// The attachment library ("My Files") in a real Chromium against the real service: the user's
// uploads and the device's attachments in one list, copy, delete, and the move of a device
// attachment to the service that rewrites the open document's link.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { useServedPage } from './harness.mjs';
import { answerDialog, promiseDialog, recordMessages, waitForMessage } from './shellPage.mjs';
import { registerUser, serviceApi } from '../lib/users.mjs';
import { PIXEL_PNG, startEditing as startEditingIn } from './uploadPage.mjs';

const served = useServedPage();
const startEditing = (origin, options) => startEditingIn(served.browser, origin, options);

async function uploadAs(user, name) {
  const form = new FormData();
  form.append('files[]', new Blob([Buffer.from(PIXEL_PNG, 'base64')], { type: 'image/png' }), name);
  const response = await fetch(`${user.origin}/api/external/upload`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${user.token}` },
    body: form,
  });
  const answer = await response.json();
  assert.equal(answer.success, true, answer.message);
  return answer.urls[0];
}

const listOnService = async (user) =>
  (await serviceApi(user.origin).call('/user_files/list', { username: user.username }, user.token)).data;

function tiles(page) {
  return page.$$eval('.attachment-tile', (nodes) =>
    nodes.map((node) => ({
      name: node.querySelector('.attachment-name').textContent,
      local: !!node.querySelector('.fa-hdd'),
      convert: !!node.querySelector('.attachment-convert'),
    })),
  );
}

async function openLibrary(page) {
  await page.evaluate(() => window.showFileManager());
  await page.waitForSelector('.attachments-grid .attachment-tile, .attachments-empty, .attachments-failure');
}

const tileOf = (page, name) =>
  page.locator('.attachment-tile', { has: page.locator(`.attachment-name:text-is("${name}")`) });

describe('My Files', () => {
  test('lists device and service items, copies, moves a device picture to the service and deletes', async () => {
    const origin = served.server.origin;
    const user = await registerUser(origin, { prefix: 'mf' });
    const served1 = await uploadAs(user, 'photo.png');
    const { context, page } = await startEditing(origin, {
      user,
      settings: { storageLocation: 'local' },
      contextOptions: { permissions: ['clipboard-read', 'clipboard-write'] },
    });
    await page.evaluate(() =>
      localStorage.setItem(
        'vditor_local_files',
        JSON.stringify([{ name: 'old.txt', url: '/nowhere/old.txt', size: 5 }]),
      ),
    );
    // A picture kept on the device, linked from the open document.
    await page.evaluate(async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      await window.uploadFiles([new File([bytes], 'dev.png', { type: 'image/png' })], true);
    }, PIXEL_PNG);
    await page.waitForFunction(() => /!\[dev\.png\]\(blob:/.test(window.vditor.getValue()));
    await recordMessages(page);

    await openLibrary(page);
    const listed = await tiles(page);
    assert.deepEqual(
      listed.map(({ name, local, convert }) => [name.replace(/^\d+-/, 'T-'), local, convert]),
      [
        ['old.txt', true, true],
        ['T-dev.png', true, true],
        ['photo.png', false, false],
      ],
    );
    const summary = await page.textContent('.attachments-summary');
    assert.match(summary, /已用空间: \d+ B/);
    assert.match(summary, /共 3 个文件/);
    assert.equal(await page.locator('#storage-location-select').inputValue(), 'local');
    // Pictures are previewed: the service's from its address, the device's through a blob.
    await page.waitForFunction(
      () =>
        [...document.querySelectorAll('.attachment-preview img')].filter((image) => image.naturalWidth === 1).length ===
        2,
    );

    await tileOf(page, 'photo.png').locator('.attachment-copy').click();
    await waitForMessage(page, '链接已复制');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), `![photo.png](${served1})`);

    // Move to the service: the open document's link follows, the device copy goes.
    const deviceName = listed[1].name;
    await tileOf(page, deviceName).locator('.attachment-convert').click();
    await waitForMessage(page, '上传成功');
    await page.waitForFunction(() => /!\[dev\.png\]\(\/uploads\/[0-9a-f]{32}\.png\)/.test(window.vditor.getValue()));
    assert.doesNotMatch(await page.evaluate(() => window.vditor.getValue()), /blob:/);
    assert.equal((await listOnService(user)).length, 2);
    await page.waitForFunction(() => document.querySelectorAll('.attachment-tile').length === 3);
    const afterMove = await tiles(page);
    assert.deepEqual(
      afterMove.map((tile) => tile.local),
      [true, false, false],
    );
    assert.equal(
      await page.evaluate(
        async () => (await window.IndexedDBManager.getAllFiles()).filter((r) => r.url.startsWith('local://')).length,
      ),
      0,
    );

    // Delete: the device list's entry, then an upload on the service.
    await tileOf(page, 'old.txt').locator('.attachment-delete').click();
    assert.equal((await promiseDialog(page)).message, '确定要删除 old.txt 吗？');
    await answerDialog(page, 'confirm');
    await page.waitForFunction(() => !localStorage.getItem('vditor_local_files')?.includes('old.txt'));
    await tileOf(page, 'photo.png').locator('.attachment-delete').click();
    await answerDialog(page, 'confirm');
    await page.waitForFunction(() => document.querySelectorAll('.attachment-tile').length === 1);
    const remaining = await listOnService(user);
    assert.deepEqual(
      remaining.map((item) => item.originalName),
      [deviceName],
    );
    await context.close();
  });

  test('an empty library reads 0 B and "暂无文件"; a guest is sent to the login', async () => {
    const origin = served.server.origin;
    const user = await registerUser(origin, { prefix: 'mf' });
    const { context, page } = await startEditing(origin, { user });
    await openLibrary(page);
    assert.match(await page.textContent('.attachments-summary'), /已用空间: 0 B.*共 0 个文件/s);
    assert.equal(await page.textContent('.attachments-empty'), '暂无文件');
    await context.close();

    const guest = await startEditing(origin);
    await recordMessages(guest.page);
    await guest.page.evaluate(() => window.showFileManager());
    await waitForMessage(guest.page, '请先登录');
    await guest.page.waitForSelector('#loginModalOverlay.show #registerUsername');
    await guest.context.close();
  });
});
