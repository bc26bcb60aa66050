// The document library and the file tree in a real Chromium: first start, file-management
// start, every tree operation surviving a reload, old and hostile data.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { useServedPage } from './harness.mjs';
import { reloadPage, startPage, storedRecords, unexpectedProblems } from './shellPage.mjs';

const suite = useServedPage();
const ORDERS = '.quillory_orders';

const doc = (id, name, extra = {}) => ({
  id,
  name,
  type: 'file',
  content: `# ${name}`,
  lastModified: 1700000000000,
  isSynced: false,
  ...extra,
});
const folder = (id, name, extra = {}) => ({
  id,
  name,
  type: 'folder',
  content: '',
  lastModified: 1700000000000,
  isSynced: false,
  ...extra,
});

/** Starts the page on a stored library and waits until the file list has rendered. */
async function libraryPage({ files, language = 'en', settings, storage = {} } = {}) {
  const values = { vditor_language: language, ...storage };
  if (files) values.vditor_files = JSON.stringify(files);
  const session = await startPage(suite.browser, suite.server.origin, { storage: values, settings });
  await listRendered(session.page);
  return session;
}

async function listRendered(page) {
  await page.waitForFunction(
    () => document.querySelector('#fileList .jstree-node, #fileList .file-list-empty') && window.jQuery,
  );
}

async function reloadLibrary(page) {
  await reloadPage(page);
  await listRendered(page);
}

async function storedNames(page) {
  return (await storedRecords(page)).map((entry) => `${entry.type}:${entry.name}`).sort();
}

/** Waits until the library the device keeps satisfies `check`; answers it. */
async function storedWhen(page, check) {
  for (let attempt = 0; attempt < 100; attempt += 1) {
    const stored = await storedRecords(page);
    if (check(stored)) return stored;
    await page.waitForTimeout(100);
  }
  throw new Error('the stored library never got there');
}

/** Every node of the tree as "path" indented by depth, in display order (folders opened). */
async function treeOutline(page) {
  return page.evaluate(() => {
    const tree = window.jQuery('#fileList').jstree(true);
    tree.open_all();
    return [...document.querySelectorAll('#fileList li.jstree-node')].map((item) => {
      let depth = 0;
      for (
        let parent = item.parentElement.closest('li.jstree-node');
        parent;
        parent = parent.parentElement.closest('li.jstree-node')
      )
        depth += 1;
      return `${'  '.repeat(depth)}${item.querySelector(':scope > a').firstChild.nextSibling.textContent}`;
    });
  });
}

/** Clicks a button of the dialog now shown and waits until that dialog has gone (another may follow). */
async function closeDialog(page, button) {
  const box = await page.waitForSelector('.custom-dialog-box');
  await page.click(button);
  await box.waitForElementState('hidden');
}

async function answerPrompt(page, value) {
  await page.waitForSelector('.custom-dialog-input');
  await page.fill('.custom-dialog-input', value);
  await closeDialog(page, '.custom-dialog-confirm');
}

async function confirmDialog(page) {
  await closeDialog(page, '.custom-dialog-confirm');
}

async function dialogText(page) {
  await page.waitForSelector('.custom-dialog-message');
  return page.textContent('.custom-dialog-message');
}

/** Opens the node menu from its button and picks an item by its label. */
async function menuAction(page, nodeId, itemLabel) {
  await page.evaluate((id) => {
    document.getElementById('fileListSidebar').classList.add('show');
    window.jQuery('#fileList').jstree(true)._open_to(id);
  }, nodeId);
  await page.click(`[id="${nodeId}"] > .file-menu-btn`);
  await page
    .locator('.vakata-context li > a')
    .filter({ hasText: new RegExp(`^\\s*${itemLabel}$`) })
    .click();
}

async function afterRender(page) {
  await page.evaluate(() => window.loadFiles());
}

describe('first start', () => {
  for (const [language, name, firstLine] of [
    ['en', 'Untitled', '# Welcome to Quillory'],
    ['zh', '未命名文档', '# 欢迎使用 Quillory'],
  ]) {
    test(`creates, stores and opens the welcome document (${language})`, async () => {
      const { context, page, problems } = await libraryPage({ language });
      await page.waitForFunction(
        (line) =>
          (window.vditorReady && window.vditor.getValue().startsWith(line.slice(2))) ||
          window.vditor?.getValue().startsWith(line),
        firstLine,
      );
      const state = await page.evaluate(() => ({
        current: window.currentFileId,
        selected: document.querySelector('#fileList .jstree-clicked')?.firstChild.nextSibling.textContent,
      }));
      state.stored = await storedWhen(page, (stored) => stored.length === 1);
      assert.equal(state.stored.length, 1);
      assert.equal(state.stored[0].name, name);
      assert.equal(state.stored[0].id, state.current);
      assert.match(state.stored[0].id, /^\d{13}$/);
      assert.equal(state.stored[0].content.split('\n')[0], firstLine);
      assert.equal(state.selected, name);
      assert.deepEqual(unexpectedProblems(problems), []);
      await context.close();
    });
  }

  test('file-management start shows the list, opens nothing and creates nothing', async () => {
    const { context, page } = await libraryPage({ settings: { defaultFileOpening: 'fileList' } });
    assert.equal(await page.textContent('#fileList'), 'No files');
    assert.equal(await page.evaluate(() => window.currentFileId), null);
    assert.deepEqual(await storedRecords(page), []);
    assert.equal(await page.evaluate(() => document.body.classList.contains('file-management-mode')), true);
    await context.close();
  });

  test("file-management start with documents shows each one's preview line and opens none", async () => {
    const { context, page } = await libraryPage({
      settings: { defaultFileOpening: 'fileList' },
      files: [
        doc('1', 'plan', { content: '# Plan\n\n**Ship** the `code` today, then rest a lot' }),
        doc('2', 'empty', { content: '' }),
      ],
    });
    const lines = await page.$$eval('#fileList .file-list-inline-meta', (spans) =>
      spans.map((span) => [
        span.querySelector('.file-list-inline-preview').textContent,
        span.querySelector('.file-list-inline-time').textContent !== '',
      ]),
    );
    assert.deepEqual(lines.sort(), [
      ['No content', true],
      ['Plan Ship the today, then ...', true],
    ]);
    assert.equal(await page.evaluate(() => window.currentFileId), null);
    await context.close();
  });
});

describe('tree operations', () => {
  test('create, rename a folder with nested documents, move, reorder and delete survive a reload', async () => {
    const { context, page, problems } = await libraryPage({
      files: [folder('f1', 'docs'), doc('d1', 'docs/a'), doc('d2', 'docs/sub/b'), doc('d3', 'top'), doc('d4', 'keep')],
      settings: { defaultSorting: 'alphabetical' },
    });

    // A folder from the sidebar button.
    await page.$eval('#addFolderBtn', (button) => button.click());
    await answerPrompt(page, 'projects');
    // A document inside it from the prompt path.
    await page.evaluate(() => void window.createNewFile());
    await answerPrompt(page, 'projects/idea');
    const created = await page.evaluate(() => window.files.find((entry) => entry.name === 'projects/idea'));
    assert.equal(created.content, '# idea\n开始编写您的内容...');
    assert.equal(await page.evaluate(() => window.currentFileId), created.id);

    // Rename the folder docs: everything below follows.
    await menuAction(page, 'f1', 'Rename');
    await answerPrompt(page, 'notes');
    // Move "top" into projects through the dialog.
    await menuAction(page, 'd3', 'Move');
    const rows = await page.$$eval('.move-target-item', (items) => items.map((item) => item.textContent));
    assert.deepEqual(rows, ['Root', 'notes', 'notes/sub', 'projects']);
    await page.click('.move-target-item[data-path="projects"]');
    // Reorder: "projects" above "notes" at the top level.
    const projectsId = await page.evaluate(() => window.files.find((entry) => entry.name === 'projects').id);
    await menuAction(page, projectsId, 'Move Up');
    await afterRender(page);

    const before = await treeOutline(page);
    await reloadLibrary(page);
    assert.deepEqual(await treeOutline(page), before);
    assert.deepEqual(
      before.filter((line) => !line.startsWith(' ')),
      ['keep', 'projects', 'notes'],
    );
    assert.deepEqual(await storedNames(page), [
      'file:.quillory_orders',
      'file:keep',
      'file:notes/a',
      'file:notes/sub/b',
      'file:projects/idea',
      'file:projects/top',
      'folder:notes',
      'folder:projects',
    ]);

    // Delete the folder with its contents.
    await menuAction(page, 'f1', 'Delete');
    assert.equal(await dialogText(page), 'Are you sure you want to delete the folder "notes" and all its contents?');
    await confirmDialog(page);
    await reloadLibrary(page);
    assert.deepEqual(await storedNames(page), [
      'file:.quillory_orders',
      'file:keep',
      'file:projects/idea',
      'file:projects/top',
      'folder:projects',
    ]);
    assert.deepEqual(unexpectedProblems(problems), []);
    await context.close();
  });

  test('refusals: a virtual folder is not renamed, a missing parent folder is named, names stay unique', async () => {
    const { context, page } = await libraryPage({ files: [doc('d1', 'vdir/x'), doc('d2', 'y')] });
    const virtualId = await page.evaluate(() => document.querySelector('#fileList li.jstree-node[id^="v_folder_"]').id);
    await menuAction(page, virtualId, 'Rename');
    assert.equal(await dialogText(page), 'Virtual folder cannot be renamed, please create as real folder first');
    await confirmDialog(page);

    await page.evaluate(() => void window.createNewFile());
    await answerPrompt(page, 'vdir/new');
    assert.equal(
      await dialogText(page),
      'Parent folder "vdir" does not exist, please create it first using "New Folder"',
    );
    await confirmDialog(page);

    // From the virtual folder's own menu the same document is created, with its folder entry.
    await menuAction(page, virtualId, 'New File');
    assert.equal(await page.inputValue('.custom-dialog-input'), 'New File');
    await answerPrompt(page, 'new');
    assert.deepEqual(await storedNames(page), ['file:vdir/new', 'file:vdir/x', 'file:y', 'folder:vdir']);

    await menuAction(page, 'd2', 'Rename');
    await answerPrompt(page, 'vdir');
    assert.equal(
      await dialogText(page),
      'A file or folder with the same name already exists in this directory, please use another name',
    );
    await confirmDialog(page);
    await context.close();
  });

  test('deleting the last real document beside the order file opens a new welcome document', async () => {
    const { context, page } = await libraryPage({
      files: [doc('o', ORDERS, { content: '{"a":0}' }), doc('a', 'a')],
      settings: { defaultFileOpening: 'firstFile' },
    });
    assert.equal(await page.evaluate(() => window.currentFileId), 'a');
    await menuAction(page, 'a', 'Delete');
    assert.equal(await dialogText(page), 'Are you sure you want to delete the file "a"?');
    await confirmDialog(page);
    await page.waitForFunction(() => window.files.some((entry) => entry.name === 'Untitled'));
    const state = await page.evaluate(() => ({
      current: window.currentFileId,
      files: window.files.map((entry) => entry.name),
    }));
    assert.deepEqual(state.files, [ORDERS, 'Untitled']);
    assert.equal(state.current, await page.evaluate(() => window.files[1].id));
    await context.close();
  });
});

describe('editing', () => {
  const SURFACES = { wysiwyg: '.vditor-wysiwyg pre.vditor-reset', ir: '.vditor-ir pre.vditor-reset', sv: '.vditor-sv' };

  for (const mode of Object.keys(SURFACES)) {
    test(`typing in ${mode} marks the document unsaved and the auto-save stores it`, async () => {
      const { context, page, problems } = await libraryPage({
        files: [doc('d1', 'note', { content: 'start' })],
        storage: { vditor_editor_mode: mode },
      });
      await page.waitForFunction(
        () => window.vditorReady && window.currentFileId === 'd1' && window.vditor.getValue().includes('start'),
      );
      await page.click(SURFACES[mode]);
      await page.keyboard.press('End');
      await page.keyboard.type(' typed');
      assert.equal(await page.evaluate(() => window.unsavedChanges.d1), true);
      await storedWhen(page, (stored) => stored.find((entry) => entry.id === 'd1')?.content.includes('typed'));
      assert.equal(await page.evaluate(() => !!window.unsavedChanges.d1), false);
      await reloadLibrary(page);
      await page.waitForFunction(() => window.vditorReady && /start[\s\S]*typed/.test(window.vditor.getValue()));
      assert.deepEqual(unexpectedProblems(problems), []);
      await context.close();
    });
  }

  test('switching documents in the tree saves the open one and shows the other', async () => {
    const { context, page } = await libraryPage({
      files: [doc('a', 'a', { content: 'first' }), doc('b', 'b', { content: 'second' })],
      settings: { defaultFileOpening: 'firstFile' },
    });
    await page.waitForFunction(() => window.vditorReady && window.vditor.getValue().includes('first'));
    await page.evaluate(() => window.vditor.setValue('first changed'));
    await page.evaluate(() => document.getElementById('fileListSidebar').classList.add('show'));
    await page.click('[id="b"] > a');
    await page.waitForFunction(() => window.currentFileId === 'b' && window.vditor.getValue().includes('second'));
    const stored = (await storedRecords(page)).map((entry) => entry.content.trim());
    assert.deepEqual(stored, ['first changed', 'second']);
    assert.equal(await page.evaluate(() => localStorage.getItem('vditor_last_opened_file')), 'b');
    await context.close();
  });
});

describe('stored data', () => {
  test('an entry without a type is a document; the order file is never shown or opened', async () => {
    const { context, page } = await libraryPage({
      files: [
        doc('o', ORDERS, { content: '{"b":0,"legacy":10}' }),
        { id: 'l', name: 'legacy', content: 'old' },
        doc('b', 'b'),
      ],
      settings: { defaultFileOpening: 'firstFile' },
    });
    assert.equal(await page.evaluate(() => window.files.find((entry) => entry.id === 'l').type), 'file');
    assert.equal(await page.evaluate(() => window.currentFileId), 'l');
    assert.deepEqual(await treeOutline(page), ['b', 'legacy']);
    assert.equal(await page.$eval('[id="l"] > a > i', (icon) => icon.classList.contains('fa-file')), true);
    await context.close();
  });

  test('a damaged library is reported and kept', async () => {
    const { context, page } = await startPage(suite.browser, suite.server.origin, {
      storage: { vditor_language: 'en', vditor_files: '[{"id":"1",' },
    });
    await page.waitForSelector('#topNoticeBanner.type-network-error');
    assert.match(
      await page.textContent('#topNoticeBanner .notice-text'),
      /could not be read; it was kept unchanged under vditor_files_unreadable/,
    );
    assert.equal(await page.evaluate(() => localStorage.getItem('vditor_files_unreadable')), '[{"id":"1",');
    await context.close();
  });

  test('a library of 8 MB (400 documents of 20 KB, some with pictures kept as data addresses) is stored, edited and read back', async () => {
    const paragraph = 'Twenty kilobytes of ordinary prose, repeated until the document is long enough. ';
    const picture = `![chart](data:image/png;base64,${'iVBORw0KGgo'.repeat(900)})`;
    const large = Array.from({ length: 400 }, (_, index) => {
      const body = paragraph.repeat(Math.ceil(20_000 / paragraph.length)).slice(0, 20_000);
      return doc(`n${index}`, `note ${index}`, { content: index % 10 === 0 ? `${picture}\n\n${body}` : body });
    });
    const { context, page, problems } = await libraryPage({
      files: [doc('d1', 'note', { content: 'start' })],
      settings: { defaultFileOpening: 'firstFile' },
    });
    await page.evaluate((entries) => window.suiteHooks.dispatch({ type: 'add', entries }), large);
    await storedWhen(page, (stored) => stored.length === 401);
    await page.waitForFunction(() => window.vditorReady && window.currentFileId === 'd1');
    await page.click('.vditor-wysiwyg pre.vditor-reset');
    await page.keyboard.press('End');
    await page.keyboard.type(' typed');
    await storedWhen(page, (stored) => stored.find((entry) => entry.id === 'd1')?.content.includes('typed'));
    await reloadLibrary(page);
    const stored = await storedRecords(page);
    assert.equal(stored.length, 401);
    assert.ok(stored.reduce((sum, entry) => sum + entry.content.length, 0) > 8_000_000);
    assert.equal(stored.find((entry) => entry.id === 'n390').content, large[390].content);
    assert.equal(await page.evaluate(() => window.files.length), 401);
    await page.waitForFunction(() => window.vditorReady && /start[\s\S]*typed/.test(window.vditor.getValue()));
    assert.deepEqual(unexpectedProblems(problems), []);
    await context.close();
  });

  test("an earlier version's library moves over unchanged, once, and its key goes only after the move", async () => {
    const files = [
      folder('f', 'plans'),
      doc('a', 'plans/a', { content: 'alpha', isSynced: true }),
      { id: 'l', name: 'legacy', content: 'old' },
    ];
    const { context, page } = await libraryPage({ files, settings: { defaultFileOpening: 'fileList' } });
    const stored = await storedWhen(page, (entries) => entries.length === 3);
    assert.deepEqual(
      stored.map(({ id, name, type, content }) => ({ id, name, type, content })),
      [
        { id: 'f', name: 'plans', type: 'folder', content: '' },
        { id: 'a', name: 'plans/a', type: 'file', content: 'alpha' },
        { id: 'l', name: 'legacy', type: 'file', content: 'old' },
      ],
    );
    assert.equal(await page.evaluate(() => localStorage.getItem('vditor_files')), null);
    // A value an earlier version wrote again later is not moved a second time over newer work.
    await page.evaluate(() =>
      localStorage.setItem('vditor_files', JSON.stringify([{ id: 'x', name: 'stale', type: 'file', content: '' }])),
    );
    await reloadLibrary(page);
    assert.deepEqual(
      (await storedRecords(page)).map((entry) => entry.id),
      ['f', 'a', 'l'],
    );
    await context.close();
  });

  test('a browser that refuses IndexedDB still starts, says so, and leaves the stored library as it was', async () => {
    const files = [doc('d1', 'note', { content: 'kept' })];
    const { context, page } = await startPage(suite.browser, suite.server.origin, {
      storage: { vditor_language: 'en', vditor_files: JSON.stringify(files) },
      initScript: () => {
        IDBFactory.prototype.open = () => {
          throw new DOMException('IndexedDB is not available here', 'InvalidStateError');
        };
      },
    });
    await page.waitForSelector('#topNoticeBanner.type-network-error');
    assert.match(
      await page.textContent('#topNoticeBanner .notice-text'),
      /The library cannot be kept on this device; changes stay in this page only: .*IndexedDB is not available here/,
    );
    await page.waitForFunction(() => window.vditorReady && window.vditor.getValue().includes('kept'));
    await page.click('.vditor-wysiwyg pre.vditor-reset');
    await page.keyboard.type('more ');
    await page.waitForTimeout(1500);
    assert.equal(await page.evaluate(() => localStorage.getItem('vditor_files')), JSON.stringify(files));
    await context.close();
  });

  test('the move dialog answers the chosen folder; Escape moves nothing and shortcuts wait behind it', async () => {
    const { context, page } = await libraryPage({
      files: [folder('f', 'notes'), doc('d', 'top')],
      settings: { defaultFileOpening: 'fileList' },
    });
    const nameOfD = () => page.evaluate(() => window.files.find((entry) => entry.id === 'd').name);
    await menuAction(page, 'd', 'Move');
    await page.waitForSelector('.move-dialog');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.path), '');
    await page.keyboard.press('Control+Shift+L');
    await page.keyboard.press('Escape');
    assert.deepEqual(await page.evaluate(() => [document.querySelectorAll('.move-dialog').length, window.nightMode]), [
      0,
      false,
    ]);
    assert.equal(await nameOfD(), 'top');

    await menuAction(page, 'd', 'Move');
    await page.focus('.move-target-item[data-path="notes"]');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.files.find((entry) => entry.id === 'd').name === 'notes/top');
    assert.equal(await page.locator('.move-dialog').count(), 0);
    await context.close();
  });

  test('hostile names show their characters and run nothing', async () => {
    const hostile = '<img src=x onerror="window.__ran=1;alert(1)">';
    const { context, page } = await libraryPage({
      files: [folder('f', hostile), doc('d', `${hostile}/${hostile}`, { content: hostile })],
      settings: { defaultFileOpening: 'fileList' },
    });
    let dialogs = 0;
    page.on('dialog', (dialog) => {
      dialogs += 1;
      void dialog.dismiss();
    });
    assert.deepEqual(await treeOutline(page), [hostile, `  ${hostile}`]);
    await menuAction(page, 'f', 'Rename');
    assert.equal(await page.inputValue('.custom-dialog-input'), hostile);
    await closeDialog(page, '.custom-dialog-cancel');
    await menuAction(page, 'd', 'Move');
    assert.deepEqual(await page.$$eval('.move-target-item', (items) => items.map((item) => item.textContent)), [
      'Root',
      hostile,
    ]);
    await page.click('.move-dialog-cancel');
    await menuAction(page, 'f', 'Delete');
    assert.equal(
      await dialogText(page),
      `Are you sure you want to delete the folder "${hostile}" and all its contents?`,
    );
    await confirmDialog(page);
    await page.waitForFunction(
      (text) => [...document.querySelectorAll('.toast-message')].some((toast) => toast.textContent.includes(text)),
      hostile,
    );
    const state = await page.evaluate(() => ({
      ran: window.__ran ?? 0,
      images: document.querySelectorAll('#fileList img, .move-dialog img, .toast-message img').length,
    }));
    assert.deepEqual(state, { ran: 0, images: 0 });
    assert.equal(dialogs, 0);
    await context.close();
  });
});
