// The editor component in a real Chromium: creation and its stored mode, the change hook in
// every mode, the mode switch, the font-size rule, the inserts, and where its files come from.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { useServedPage } from './harness.mjs';
import { recordMessages, startPage, waitForMessage } from './shellPage.mjs';

const served = useServedPage();

/** Starts the page and waits for the editor's ready step; records every request it makes. */
async function startEditor(options = {}) {
  const session = await startPage(served.browser, served.server.origin, options);
  await editorReady(session.page);
  return session;
}

function editorReady(page) {
  return page.waitForFunction(() => window.vditorReady === true && typeof window.vditor?.getValue === 'function');
}

/** A document of the library open in the editor, empty and saved: what typing needs to count as an edit. */
async function openStandInDocument(page, id = 'doc-1') {
  await page.evaluate(async (fileId) => {
    window.suiteHooks.dispatch({
      type: 'add',
      entries: [{ id: fileId, name: 'note', type: 'file', content: '', lastModified: Date.now() }],
    });
    await window.openFile(fileId);
    window.vditor.setValue('', true);
  }, id);
}

/** The open document's unsaved mark and what the device stored of it. */
function editState(page, id = 'doc-1') {
  return page.evaluate(
    (fileId) => ({
      unsaved: window.unsavedChanges[fileId] === true,
      stored: window.files.find((entry) => entry.id === fileId)?.content ?? null,
    }),
    id,
  );
}

function surfaceSelector(mode) {
  // In split view the source side is the one typed into.
  return { wysiwyg: '.vditor-wysiwyg pre.vditor-reset', ir: '.vditor-ir pre.vditor-reset', sv: '.vditor-sv' }[mode];
}

async function typeInto(page, mode, keys) {
  await page.click(surfaceSelector(mode));
  await page.keyboard.type(keys);
}

describe('editor', () => {
  test('a fresh start mounts the editor in wysiwyg with the page contract working', async () => {
    const { context, page, problems } = await startEditor();
    const state = await page.evaluate(() => {
      window.vditor.setValue('first line', true);
      const afterSet = window.vditor.getValue();
      window.vditor.focus();
      window.vditor.insertValue('**added**');
      return {
        mode: window.vditor.getCurrentMode(),
        afterSet,
        afterInsert: window.vditor.getValue(),
        toolbarShown: getComputedStyle(document.querySelector('#vditor .vditor-toolbar')).display !== 'none',
        loadingHidden: document.getElementById('loading').classList.contains('hidden'),
      };
    });
    assert.equal(state.mode, 'wysiwyg');
    assert.equal(state.afterSet.trim(), 'first line');
    assert.match(state.afterInsert, /\*\*added\*\*/);
    assert.equal(state.toolbarShown, false);
    assert.equal(state.loadingHidden, true);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a stored mode is the mode of the next start', async () => {
    const { context, page } = await startEditor({ storage: { vditor_editor_mode: 'sv' } });
    assert.equal(await page.evaluate(() => window.vditor.getCurrentMode()), 'sv');
    await context.close();
  });

  test('typing in each mode marks the open document unsaved and schedules its save', async () => {
    for (const mode of ['wysiwyg', 'ir', 'sv']) {
      const { context, page } = await startEditor({ storage: { vditor_editor_mode: mode } });
      await openStandInDocument(page);
      assert.deepEqual(await editState(page), { unsaved: false, stored: '' }, `${mode}: replacing the text is no edit`);
      await typeInto(page, mode, 'hello');
      assert.equal((await editState(page)).unsaved, true, mode);
      // The auto-save follows a second later and clears the mark.
      await page.waitForFunction(
        () =>
          !window.unsavedChanges['doc-1'] &&
          window.files.find((entry) => entry.id === 'doc-1').content.includes('hello'),
      );
      assert.match(await page.evaluate(() => window.vditor.getValue()), /hello/, mode);
      await context.close();
    }
  });

  test('typing with no document open marks nothing', async () => {
    const { context, page } = await startEditor();
    const before = await page.evaluate(() => window.files.map((entry) => entry.content));
    await page.evaluate(() => window.suiteHooks.dispatch({ type: 'open', id: null }));
    await typeInto(page, 'wysiwyg', 'stray');
    await page.waitForTimeout(1500);
    const after = await page.evaluate(() => [
      Object.keys(window.unsavedChanges),
      window.files.map((entry) => entry.content),
    ]);
    assert.deepEqual(after, [[], before]);
    await context.close();
  });

  test('a mode switch keeps the text and the font size, stores the mode and moves the change hook', async () => {
    const { context, page } = await startEditor({ settings: { fontSize: '20px' } });
    await recordMessages(page);
    await openStandInDocument(page);
    await page.evaluate(() => window.vditor.setValue('# Title\n\nSome $x^2$ text', true));
    const before = await page.evaluate(() => window.vditor.getValue());
    await page.evaluate(() => window.suiteHooks.switchEditorMode('ir'));
    await waitForMessage(page, '已切换到即时渲染');
    await page.waitForFunction(
      () => window.vditor.getCurrentMode() === 'ir' && document.querySelector('#vditor .vditor-ir pre.vditor-reset'),
    );
    const after = await page.evaluate(() => ({
      text: window.vditor.getValue(),
      stored: localStorage.getItem('vditor_editor_mode'),
      fontSize: getComputedStyle(document.querySelector('#vditor .vditor-ir pre.vditor-reset')).fontSize,
      editors: document.querySelectorAll('#vditor > .vditor, #vditor.vditor').length,
    }));
    assert.equal(after.text, before);
    assert.equal(after.stored, 'ir');
    assert.equal(after.fontSize, '20px');
    assert.equal(after.editors, 1);
    // The hook left the removed surface and follows the new one.
    await page.waitForFunction(() => !window.unsavedChanges['doc-1']);
    await typeInto(page, 'ir', 'x');
    assert.equal((await editState(page)).unsaved, true);
    await context.close();
  });

  test('the font-size rule reaches content rendered after it was applied', async () => {
    const { context, page } = await startEditor();
    await page.evaluate(() => window.suiteHooks.applyFontSize('22px'));
    await page.evaluate(() => window.vditor.setValue('Later paragraph\n\n> later quote', true));
    await page.waitForSelector('#vditor .vditor-wysiwyg blockquote');
    const sizes = await page.evaluate(() => ({
      paragraph: getComputedStyle(document.querySelector('#vditor .vditor-wysiwyg p')).fontSize,
      quote: getComputedStyle(document.querySelector('#vditor .vditor-wysiwyg blockquote')).fontSize,
      rules: document.querySelectorAll('#vditor-font-size-style').length,
    }));
    assert.deepEqual(sizes, { paragraph: '22px', quote: '22px', rules: 1 });
    // Something that is not a plain length never reaches the style sheet.
    await page.evaluate(() => window.suiteHooks.applyFontSize('1px} body {display:none'));
    assert.match(await page.evaluate(() => document.getElementById('vditor-font-size-style').textContent), /22px/);
    await context.close();
  });

  test('in long-file mode the switch is refused with a warning and the mode stays', async () => {
    const { context, page } = await startEditor();
    await recordMessages(page);
    await page.evaluate(() => {
      window.isLongFileMode = true;
      window.suiteHooks.switchEditorMode('sv');
    });
    await waitForMessage(page, '超长文件模式下无法切换编辑模式');
    assert.deepEqual(
      await page.evaluate(() => [window.vditor.getCurrentMode(), localStorage.getItem('vditor_editor_mode')]),
      ['wysiwyg', null],
    );
    await context.close();
  });

  test('a failed switch reports itself and keeps the text in an editor', async () => {
    const { context, page } = await startEditor();
    await recordMessages(page);
    // Failing after the old editor is gone: a new one in the start-up mode gets the text.
    await page.evaluate(() => {
      window.vditor.setValue('keep me', true);
      const original = window.vditor.destroy.bind(window.vditor);
      window.__failed = window.vditor;
      window.vditor.destroy = () => {
        original();
        throw new Error('mount lost');
      };
      window.suiteHooks.switchEditorMode('sv');
    });
    await waitForMessage(page, '切换失败：mount lost');
    await page.waitForFunction(
      () => window.vditor !== window.__failed && window.vditor.vditor?.wysiwyg?.element?.isConnected,
    );
    assert.deepEqual(await page.evaluate(() => [window.vditor.getCurrentMode(), window.vditor.getValue().trim()]), [
      'wysiwyg',
      'keep me',
    ]);

    // Failing while reading the text: the editor that still holds it stays.
    await page.evaluate(() => {
      window.__kept = window.vditor;
      const original = window.vditor.getValue.bind(window.vditor);
      window.vditor.getValue = () => {
        throw new Error('unreadable');
      };
      window.suiteHooks.switchEditorMode('ir');
      window.vditor.getValue = original;
    });
    await waitForMessage(page, '切换失败：unreadable');
    assert.deepEqual(await page.evaluate(() => [window.vditor === window.__kept, window.vditor.getValue().trim()]), [
      true,
      'keep me',
    ]);
    await context.close();
  });

  test('inserts: a table, the format and insert menus, and a failed insert', async () => {
    const { context, page } = await startEditor({ storage: { vditor_editor_mode: 'sv' } });
    await recordMessages(page);
    await page.evaluate(() => {
      window.vditor.setValue('', true);
      window.vditor.focus();
      window.insertTable();
    });
    await waitForMessage(page, '表格已插入');
    assert.match(
      await page.evaluate(() => window.vditor.getValue()),
      /\| 标题1 \| 标题2 \| 标题3 \|\n\|-------\|-------\|-------\|\n\| 内容1 \| 内容2 \| 内容3 \|\n\| 内容4 \| 内容5 \| 内容6 \|/,
    );

    await page.evaluate(() => window.showFormatMenu());
    const format = await page.evaluate(() => ({
      title: document.querySelector('#mobileActionSheet .action-sheet-title').textContent,
      items: [...document.querySelectorAll('#mobileActionSheet .action-sheet-text')].map((item) => item.textContent),
    }));
    assert.equal(format.title, '选择格式');
    assert.equal(format.items.length, 8);
    await page.click('#mobileActionSheet .action-sheet-item:has-text("粗体")');
    assert.equal(
      await page.evaluate(() => document.getElementById('mobileActionSheet').classList.contains('show')),
      false,
    );
    assert.match(await page.evaluate(() => window.vditor.getValue()), /\*\*粗体文字\*\*/);

    await page.evaluate(() => window.showInsertMenu());
    const insert = await page.evaluate(() =>
      [...document.querySelectorAll('#mobileActionSheet .action-sheet-text')].map((item) => item.textContent),
    );
    assert.equal(insert.length, 11);
    assert.equal(insert[0], '链接');

    // An insert the editor refuses fails visibly and nothing else changes.
    await page.evaluate(() => {
      const editor = window.vditor;
      editor.insertValue = () => {
        throw new Error('refused');
      };
      window.insertText('lost?');
      delete editor.insertValue;
    });
    await waitForMessage(page, '插入失败');
    assert.doesNotMatch(await page.evaluate(() => window.vditor.getValue()), /lost\?/);
    await context.close();
  });

  test('the engine and the renderers load from the page origin only', async () => {
    const { context, page } = await startEditor();
    await page.evaluate(() => window.vditor.setValue('Inline $x^2$ and\n\n```js\nconst a = 1;\n```\n', true));
    await page.waitForFunction(() => typeof window.katex !== 'undefined' && document.querySelector('#vditor .katex'));
    const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((entry) => entry.name));
    const origin = served.server.origin;
    assert.ok(loaded.includes(`${origin}/vditor/dist/js/lute/lute.min.js`), 'Lute from /vditor/');
    assert.ok(
      loaded.some((url) => url.startsWith(`${origin}/vditor/dist/js/katex/`)),
      'KaTeX from /vditor/',
    );
    assert.deepEqual(
      loaded.filter((url) => !url.startsWith(`${origin}/`)),
      [],
    );
    await context.close();
  });
});
