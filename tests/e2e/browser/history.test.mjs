// Version history and file comparison in a real Chromium against the real service: the dialog's
// list and selection, preview, restore, deletion, and the comparison of two documents.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { useServedPage } from './harness.mjs';
import {
  answerDialog,
  promiseDialog,
  recordMessages,
  reloadPage,
  startPage,
  storedRecords,
  waitForMessage,
} from './shellPage.mjs';
import { loggedInStorage, registerUser, serviceApi } from '../lib/users.mjs';

const served = useServedPage();

const doc = (id, name, content) => ({ id, name, type: 'file', content, lastModified: 1, isSynced: true });

/** A logged-in page whose library holds `files`, and the document's versions on the service. */
async function startWithHistory(files, name, versions) {
  const user = await registerUser(served.server.origin);
  for (const file of files) await serviceApi(served.server.origin).save(user, file.name, file.content);
  const session = await startPage(served.browser, served.server.origin, {
    storage: { ...loggedInStorage(user), vditor_files: JSON.stringify(files) },
  });
  // The load from the service decides the ids; tests address documents by name.
  const names = files.map((file) => file.name);
  await session.page.waitForFunction(
    (wanted) => wanted.every((n) => window.files.some((entry) => entry.name === n)),
    names,
  );
  const ids = await session.page.evaluate(
    (wanted) => Object.fromEntries(wanted.map((n) => [n, window.files.find((entry) => entry.name === n).id])),
    names,
  );
  for (const content of versions) {
    assert.equal(
      await session.page.evaluate(([file, text]) => window.createHistoryVersion(file, text), [name, content]),
      true,
    );
  }
  await recordMessages(session.page);
  return { ...session, user, ids };
}

async function openHistory(page, id, name) {
  await page.evaluate(([fileId, file]) => window.showHistoryModal(fileId, file), [id, name]);
  await page.waitForSelector('#historyModalOverlay.show .history-version, #historyModalOverlay.show .history-empty');
}

function rows(page) {
  return page.$$eval('#historyList .history-version', (nodes) =>
    nodes.map((node) => ({
      id: Number(node.dataset.versionId),
      current: node.classList.contains('history-version-current'),
      box: !!node.querySelector('.history-version-checkbox'),
      buttons: [...node.querySelectorAll('button')].map((button) => button.textContent),
      selected: node.classList.contains('selected'),
    })),
  );
}

async function clickRowButton(page, versionId, label) {
  await page.click(`#historyList .history-version[data-version-id="${versionId}"] button:text-is("${label}")`);
}

describe('versions made by saves', () => {
  test('an explicit save keeps a version of a new text, even after the auto-save stored it; saving it again does not', async () => {
    const { context, page, user, ids } = await startWithHistory([doc('v', 'v.md', 'start')], 'v.md', []);
    await page.evaluate((id) => window.openFile(id), ids['v.md']);
    await page.waitForFunction((id) => window.currentFileId === id && window.vditorReady === true, ids['v.md']);
    await page.click('.vditor-wysiwyg pre.vditor-reset');
    await page.keyboard.press('End');
    await page.keyboard.type(' edited');
    await page.evaluate(() => window.saveCurrentFile(true));
    const versions = await serviceApi(served.server.origin).history(user, 'v.md');
    assert.equal(versions.length, 1);
    assert.match(versions[0].content, /^start\s+edited/);
    await page.evaluate(() => window.saveCurrentFile(true));
    assert.equal((await serviceApi(served.server.origin).history(user, 'v.md')).length, 1);
    await context.close();
  });
});

describe('history dialog', () => {
  test('a guest sees no history versions', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin);
    await page.waitForFunction(() => window.files.length > 0);
    const first = await page.evaluate(() => window.files.find((entry) => entry.type === 'file'));
    await openHistory(page, first.id, first.name);
    assert.equal(await page.textContent('#historyList'), '暂无历史版本');
    assert.equal(await page.isVisible('#historyBatchToolbar'), false);
    assert.equal(await page.evaluate(() => window.createHistoryVersion('a.md', 'x')), false);
    await context.close();
  });

  test('lists versions newest first; select all picks every older version; preview shows the change', async () => {
    const texts = ['one\n', 'one\ntwo\n', 'one\ntwo\nthree\n', 'one\nTWO\nthree\n', 'one\nTWO\nthree\nfour\n'];
    const { context, page, ids } = await startWithHistory([doc('h', 'h.md', texts[4])], 'h.md', texts);
    await openHistory(page, ids['h.md'], 'h.md');
    const listed = await rows(page);
    assert.equal(listed.length, 5);
    assert.deepEqual(listed[0], {
      id: listed[0].id,
      current: true,
      box: false,
      buttons: ['预览', '删除'],
      selected: false,
    });
    assert.ok(listed.slice(1).every((row) => row.box && !row.current && row.buttons.join() === '预览,恢复,删除'));
    assert.ok(listed[0].id > listed[4].id);

    await page.check('#historySelectAllCheckbox');
    const ticked = await rows(page);
    assert.deepEqual(
      ticked.filter((row) => row.selected).map((row) => row.id),
      listed.slice(1).map((row) => row.id),
    );
    assert.equal(await page.textContent('#historySelectedCount'), '已选择 4 项');
    assert.equal(await page.textContent('#historySelectAllText'), '取消全选');
    await page.uncheck('#historySelectAllCheckbox');
    assert.equal(await page.isVisible('#historyBatchDeleteBtn'), false);

    await clickRowButton(page, listed[4].id, '预览');
    await page.waitForSelector('#diffModalOverlay.show');
    const preview = await page.$$eval('#diffContent tr.diff-line', (nodes) =>
      nodes.map(
        (node) =>
          `${node.className.replace('diff-line diff-', '')}:${[...node.children].map((cell) => cell.textContent).join('|')}`,
      ),
    );
    assert.deepEqual(preview, [
      'collapsed:[已折叠 1 行相同内容，点击展开]',
      'added:-||2|TWO',
      'added:-||3|three',
      'added:-||4|four',
      'collapsed:[已折叠 1 行相同内容，点击展开]',
    ]);
    assert.equal(await page.textContent('#diffFileName'), 'h.md');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#diffModalOverlay.show', { state: 'hidden' });
    assert.equal(await page.isVisible('#historyModalOverlay.show'), true, 'Escape closes only the topmost layer');
    await context.close();
  });

  test('only the version equal to the text now is marked current; with no such version none is', async () => {
    const cases = [
      // The device's text is an older version's (the newest came from elsewhere, or was restored over).
      ['b\n', ['a\n', 'b\n', 'c\n'], [false, true, false]],
      // Changes not saved as a version yet: no version is the current text.
      ['d\n', ['a\n', 'b\n'], [false, false]],
    ];
    for (const [content, versions, marked] of cases) {
      const { context, page, ids } = await startWithHistory([doc('h', 'h.md', content)], 'h.md', versions);
      await openHistory(page, ids['h.md'], 'h.md');
      const listed = await rows(page);
      assert.deepEqual(
        listed.map((row) => row.current),
        marked,
        `text ${JSON.stringify(content)}`,
      );
      const tags = await page.$$eval('#historyList .history-version-current-tag', (nodes) => nodes.length);
      assert.equal(tags, marked.filter(Boolean).length);
      // The current one is the only one that cannot be restored or ticked.
      for (const [index, row] of listed.entries()) {
        assert.equal(row.box, !marked[index]);
        assert.equal(row.buttons.includes('恢复'), !marked[index]);
      }
      await context.close();
    }
  });

  test('restore replaces a closed document after the change summary, on the device and the service', async () => {
    const { context, page, user, ids } = await startWithHistory(
      [doc('h', 'h.md', 'b\n'), doc('o', 'open.md', 'untouched')],
      'h.md',
      ['a\n', 'b\n'],
    );
    const [h, o] = [ids['h.md'], ids['open.md']];
    await page.evaluate((id) => window.openFile(id), o);
    await openHistory(page, h, 'h.md');
    const [current, older] = await rows(page);

    // The newest version equals the document: nothing to restore, nothing sent.
    // Not awaited: the restore waits for the answers given below.
    await page.evaluate(
      ([id, fileId]) => {
        void window.restoreFromHistory('h.md', id, 'b\n', fileId);
      },
      [current.id, h],
    );
    await answerDialog(page, 'confirm');
    await waitForMessage(page, '当前内容与所选版本相同，无需恢复');
    assert.equal((await serviceApi(served.server.origin).history(user, 'h.md')).length, 2);

    await clickRowButton(page, older.id, '恢复');
    assert.match((await promiseDialog(page)).message, /确定要恢复到此版本吗？/);
    // The summary follows at once, in the same dialog place.
    await page.click('.custom-dialog-confirm');
    await page.waitForFunction(() =>
      /行数变化/.test(document.querySelector('.custom-dialog-message')?.textContent ?? ''),
    );
    assert.match((await promiseDialog(page)).message, /行数变化: 新增 0 行，删除 0 行，修改 1 行/);
    await answerDialog(page, 'confirm');
    await page.waitForSelector('#historyModalOverlay.show', { state: 'hidden' });
    const stored = await storedRecords(page);
    assert.equal(stored.find((entry) => entry.id === h).content, 'a\n');
    assert.match(stored.find((entry) => entry.id === o).content, /^untouched/);
    assert.equal(await page.evaluate(() => window.currentFileId), o);
    assert.equal(await serviceApi(served.server.origin).content(user, 'h.md'), 'a\n');

    await reloadPage(page);
    await page.waitForFunction(() => window.files.some((entry) => entry.name === 'h.md'));
    await openHistory(page, await page.evaluate(() => window.files.find((entry) => entry.name === 'h.md').id), 'h.md');
    const afterReload = await page.$eval(
      '#historyList .history-version-current .history-version-excerpt',
      (node) => node.textContent,
    );
    assert.equal(afterReload, 'a\n');
    await context.close();
  });

  test('a long history comes a page at a time; a version from a later page previews its whole text', async () => {
    const { context, page, user, ids } = await startWithHistory([doc('l', 'l.md', 'v53')], 'l.md', []);
    const api = serviceApi(served.server.origin);
    for (let n = 1; n <= 53; n += 1) {
      const text = n === 1 ? `v1 ${'x'.repeat(300)}` : `v${n}`;
      await api.call('/files/history/create', { username: user.username, filename: 'l.md', content: text }, user.token);
    }
    await openHistory(page, ids['l.md'], 'l.md');
    assert.equal((await rows(page)).length, 50);
    assert.equal(await page.textContent('#historyMoreBtn'), '加载更多（还有 3 个）');
    await page.click('#historyMoreBtn');
    await page.waitForFunction(() => document.querySelectorAll('#historyList .history-version').length === 53);
    assert.equal(await page.isVisible('#historyMoreBtn'), false);
    const oldest = (await rows(page)).at(-1);
    assert.equal(oldest.buttons.join(), '预览,恢复,删除');
    const excerpt = await page.$eval(
      `#historyList .history-version[data-version-id="${oldest.id}"] .history-version-excerpt`,
      (node) => node.textContent,
    );
    assert.equal(excerpt, `v1 ${'x'.repeat(197)}...`);

    await clickRowButton(page, oldest.id, '预览');
    await page.waitForSelector('#diffModalOverlay.show');
    assert.match(await page.textContent('#diffContent'), new RegExp(`v1 x{300}`));
    await context.close();
  });

  test('deleting one version, then clearing all, survives a reload', async () => {
    const { context, page, user, ids } = await startWithHistory([doc('h', 'h.md', '3')], 'h.md', ['1', '2', '3']);
    await openHistory(page, ids['h.md'], 'h.md');
    const [, middle] = await rows(page);
    await clickRowButton(page, middle.id, '删除');
    await page.click('.history-confirm-box button:text-is("确认删除")');
    await waitForMessage(page, `历史版本 ${middle.id} 已删除`);
    await page.waitForFunction(() => document.querySelectorAll('#historyList .history-version').length === 2);

    await reloadPage(page);
    await page.waitForFunction(() => window.files.some((entry) => entry.name === 'h.md'));
    await recordMessages(page);
    await openHistory(page, await page.evaluate(() => window.files.find((entry) => entry.name === 'h.md').id), 'h.md');
    assert.deepEqual((await rows(page)).map((row) => row.id).includes(middle.id), false);
    assert.equal((await rows(page)).length, 2);

    await page.click('#historyClearAllBtn');
    assert.match(
      await page.textContent('.history-confirm-box'),
      /确定要清空该文件的所有历史版本吗？此操作不可恢复！文件：h\.md/,
    );
    await page.click('.history-confirm-box button:text-is("确认清空全部")');
    await waitForMessage(page, '已清空所有历史版本');
    assert.equal(await page.isVisible('#historyModalOverlay.show'), false);
    assert.deepEqual(await serviceApi(served.server.origin).history(user, 'h.md'), []);
    await context.close();
  });
});

describe('file comparison', () => {
  test('lists the other visible documents; identical documents show no differences', async () => {
    const files = [
      doc('a', 'a.md', 'same\ntext\n'),
      doc('b', 'b.md', 'same\ntext\n'),
      doc('c', 'c.md', 'other'),
      doc('z', '.quillory_orders', '{}'),
    ];
    const { context, page } = await startPage(served.browser, served.server.origin, {
      storage: { vditor_files: JSON.stringify(files), vditor_last_opened_file: 'a' },
    });
    await page.waitForFunction(() => window.currentFileId === 'a' && window.vditorReady === true);
    await page.evaluate(() => void window.showFileDiffDialog());
    await page.waitForSelector('#fileDiffSelectModal');
    assert.deepEqual(
      await page.$$eval('#fileDiffSelectModal .diff-file-item', (nodes) => nodes.map((node) => node.dataset.fileId)),
      ['b', 'c'],
    );
    await page.click('#fileDiffSelectModal .diff-file-item[data-file-id="b"]');
    await page.waitForSelector('#fileDiffResultModal');
    assert.equal(await page.textContent('#fileDiffResultContent'), '无差异内容');
    await page.click('#closeFileDiffResultBtn');
    assert.equal(await page.$('#fileDiffResultModal'), null);

    await page.evaluate(() => void window.showFileDiffDialog());
    await page.click('#fileDiffSelectModal .diff-file-item[data-file-id="c"]');
    assert.match(await page.textContent('#fileDiffResultModal'), /a\.md ↔ c\.md/);
    const changed = await page.$$eval(
      '#fileDiffResultContent .diff-removed, #fileDiffResultContent .diff-added',
      (nodes) =>
        nodes.map((node) =>
          node.classList.contains('diff-removed')
            ? `-${node.children[1].textContent}`
            : `+${node.children[3].textContent}`,
        ),
    );
    assert.deepEqual(changed, ['-same', '-text', '-', '+other']);
    await context.close();
  });
});
