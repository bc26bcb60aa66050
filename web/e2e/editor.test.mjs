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

/** A document open in the editor without the library: what typing needs to count as an edit. */
async function openStandInDocument(page, id = 'doc-1') {
  await page.evaluate((fileId) => {
    window.files = [{ id: fileId, name: 'note', type: 'file', content: '', lastModified: Date.now() }];
    window.currentFileId = fileId;
    window.unsavedChanges = {};
    window.__autoSaves = 0;
    window.startAutoSave = () => {
      window.__autoSaves += 1;
    };
    window.vditor.setValue('', true);
  }, id);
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

  test('the engine and the renderers load from the page origin only', async () => {
    const requests = [];
    const { context, page } = await startPage(served.browser, served.server.origin, {
      initScript: () => {},
      contextOptions: {},
    }).then(async (session) => {
      session.page.on('request', (request) => requests.push(request.url()));
      return session;
    });
    await editorReady(page);
    await page.evaluate(() => window.vditor.setValue('Inline $x^2$ and\n\n```js\nconst a = 1;\n```\n', true));
    await page.waitForFunction(() => typeof window.katex !== 'undefined' && document.querySelector('#vditor .katex'));
    const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((entry) => entry.name));
    const all = [...new Set([...loaded, ...requests])];
    const origin = served.server.origin;
    assert.ok(all.some((url) => url === `${origin}/vditor/dist/js/lute/lute.min.js`), 'Lute from /vditor/');
    assert.ok(all.some((url) => url.startsWith(`${origin}/vditor/dist/js/katex/`)), 'KaTeX from /vditor/');
    assert.deepEqual(all.filter((url) => !url.startsWith(origin) && !url.startsWith('data:') && !url.startsWith('blob:')), []);
    await context.close();
  });
});
