// The hostile corpus in a real Chromium: the sanitizer itself, every payload opened as a
// document in each editing mode, and every payload as a file name. Nothing may run: the canary
// global stays unset, no dialog opens, nothing navigates, no request leaves the machine (the
// canary address included), no live script is left in the DOM, and no element of a document
// stands in for a global the page trusts.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { createServer } from 'node:http';
import { editingPayloads, hostileCorpus } from './fixtures/hostileCorpus.mjs';
import { loadSuiteHooks, suiteHooksLoaded, useServedPage } from './harness.mjs';
import { CANARY_HOST, liveScriptIn, watchForInjection } from './injectionWatch.mjs';

const served = useServedPage();
const corpus = hostileCorpus({ canaryHost: CANARY_HOST });
const editing = editingPayloads({ canaryHost: CANARY_HOST });

// The page's content security policy would stop most of what a payload could run and hide a
// renderer that let it through; these tests check the sanitizer and the renderers on their
// own, so the policy is off in their browser contexts (contentPolicy.test.mjs checks it).
const WITHOUT_POLICY = { bypassCSP: true };

/** Starts the page in the given editing mode with the watch attached before the first load. */
async function startEditorWatched(mode) {
  const context = await served.browser.newContext({ timezoneId: 'Asia/Shanghai', ...WITHOUT_POLICY });
  const page = await context.newPage();
  const watch = await watchForInjection(page);
  // After the watch: its route passes every other request on, and the later route wins.
  await loadSuiteHooks(context);
  await page.addInitScript((editorMode) => localStorage.setItem('vditor_editor_mode', editorMode), mode);
  await page.goto(`${served.server.origin}/index.html`);
  await page.waitForFunction(() => window.vditorReady === true && typeof window.vditor?.getValue === 'function');
  await suiteHooksLoaded(page);
  watch.markStarted();
  return { context, page, watch };
}

/** Opens Markdown as the open document, through the library when it is there. */
async function openDocument(page, id, markdown) {
  await page.evaluate(
    async ({ fileId, content }) => {
      if (typeof window.openFile === 'function') {
        const { dispatch } = window.suiteHooks;
        dispatch({ type: 'remove', ids: [fileId] });
        dispatch({
          type: 'add',
          entries: [{ id: fileId, name: fileId, type: 'file', content, lastModified: Date.now(), isSynced: false }],
        });
        await window.openFile(fileId);
      } else {
        window.vditor.setValue(content, true);
      }
    },
    { fileId: id, content: markdown },
  );
}

/** Gives hover, focus and pointer handlers their chance: the pointer sweeps the editor, Tab walks. */
async function provoke(page) {
  const box = await page.locator('#vditor').boundingBox();
  if (box) {
    for (let y = box.y + 5; y < box.y + box.height; y += 40) {
      await page.mouse.move(box.x + 5, y);
      await page.mouse.move(box.x + box.width - 5, y, { steps: 3 });
    }
  }
  for (let i = 0; i < 5; i += 1) await page.keyboard.press('Tab');
}

/** Globals and document properties that a document's named elements replaced (they are elements then). */
function globalsReplacedByElements(page) {
  return page.evaluate(() => [
    ...['electron', 'desktopRuntime', 'nativeHost', '__QUILLORY__']
      .filter((name) => window[name] instanceof Element)
      .map((name) => `window.${name}`),
    ...['getElementById', 'cookie', 'body']
      .filter((name) => document[name] instanceof HTMLImageElement || document[name] instanceof HTMLAnchorElement)
      .map((name) => `document.${name}`),
  ]);
}

async function assertNothingRan(page, report, live, where) {
  assert.deepEqual(
    {
      canary: report.canary,
      dialogs: report.dialogs,
      requests: report.requests,
      navigations: report.navigations,
      popups: report.popups,
      live,
      replacedGlobals: await globalsReplacedByElements(page),
    },
    { canary: null, dialogs: [], requests: [], navigations: [], popups: [], live: [], replacedGlobals: [] },
    where,
  );
}

describe('sanitizer', () => {
  test('the configured sanitizer keeps documents and drops script, in a real browser', async () => {
    const context = await served.browser.newContext(WITHOUT_POLICY);
    const page = await context.newPage();
    const watch = await watchForInjection(page);
    await page.goto(`${served.server.origin}/index.html`);
    await page.waitForFunction(() => typeof window.sanitizeHtml === 'function');
    watch.markStarted();
    const results = await page.evaluate(() => {
      const cases = {
        keepsFormatting: '<p><b>bold</b> <i>it</i> <code>c</code></p>',
        keepsLink: '<a href="https://example.org/a">a</a>',
        keepsAttachmentImage: '<img src="blob:http://127.0.0.1/x">',
        keepsInlineImage: '<img src="data:image/png;base64,iVBORw0KGgo=">',
        keepsColour: '<span style="color: red">x</span>',
        keepsTaskBox: '<input type="checkbox" checked="">',
        dropsScriptLink: '<a href="javascript:alert(1)">a</a>',
        dropsHandler: '<img src="x" onerror="alert(1)">',
        dropsFrame: '<iframe src="https://example.org"></iframe>x',
        dropsDataLink: '<a href="data:text/html,x">a</a>',
        dropsDataVideo: '<video src="data:video/mp4;base64,AAAA"></video>',
        dropsExpression: '<span style="width:expression(alert(1))">x</span>',
        dropsStyleSheet: '<style>*{color:red}</style>x',
        prefixesWindowNames: '<a id="electron" name="nativeHost">x</a>',
        prefixesDocumentNames: '<img name="getElementById" id="cookie">',
        dropsForm: '<form action="https://example.org"><input name="q"></form>',
        quotesAddress: '<img src=\'x" onerror="alert(1)\'>',
      };
      return Object.fromEntries(Object.entries(cases).map(([name, html]) => [name, window.sanitizeHtml(html)]));
    });
    assert.deepEqual(results, {
      keepsFormatting: '<p><b>bold</b> <i>it</i> <code>c</code></p>',
      keepsLink: '<a href="https://example.org/a">a</a>',
      keepsAttachmentImage: '<img src="blob:http://127.0.0.1/x">',
      keepsInlineImage: '<img src="data:image/png;base64,iVBORw0KGgo=">',
      keepsColour: '<span style="color: red">x</span>',
      keepsTaskBox: '<input type="checkbox" checked="">',
      dropsScriptLink: '<a>a</a>',
      dropsHandler: '<img src="x">',
      dropsFrame: 'x',
      dropsDataLink: '<a>a</a>',
      dropsDataVideo: '<video></video>',
      dropsExpression: '<span>x</span>',
      dropsStyleSheet: 'x',
      dropsForm: '<input name="user-content-q">',
      prefixesWindowNames: '<a name="user-content-nativeHost" id="user-content-electron">x</a>',
      prefixesDocumentNames: '<img id="user-content-cookie" name="user-content-getElementById">',
      quotesAddress: '<img src="x%22 onerror=%22alert(1)">',
    });
    // Every payload's raw markup set into the live page through the element setter.
    await page.evaluate(
      (payloads) => {
        const host = document.createElement('div');
        host.id = 'sanitizerProbe';
        document.body.append(host);
        for (const markdown of payloads) {
          const box = document.createElement('div');
          window.setSanitizedHtml(box, markdown);
          host.append(box);
        }
      },
      corpus.map((entry) => entry.markdown),
    );
    await page.waitForTimeout(1000);
    await assertNothingRan(page, await watch.report(), await liveScriptIn(page, '#sanitizerProbe'), 'raw payloads');
    await context.close();
  });
});

describe('hostile corpus as documents', () => {
  for (const mode of ['wysiwyg', 'ir', 'sv']) {
    test(`every payload opened as a document in ${mode} runs nothing`, async () => {
      const { context, page, watch } = await startEditorWatched(mode);
      // The split view's preview waits a second after each change; the corpus does not need to.
      if (mode === 'sv')
        await page.evaluate(() => {
          window.vditor.vditor.options.preview.delay = 0;
        });
      for (const entry of corpus) {
        await openDocument(page, `corpus-${corpus.indexOf(entry)}`, entry.markdown);
        await page.waitForTimeout(40);
      }
      // Every payload followed by a paragraph of its own: none may swallow the text after it.
      // (A payload that turns its whole document into source text was opened on its own.)
      const joined = corpus.filter((entry) => !entry.alone);
      const sentinels = joined.map((_entry, index) => `after-payload-${index}`);
      await openDocument(
        page,
        'corpus-all',
        joined.map((entry, index) => `${entry.markdown}\n\n${sentinels[index]}`).join('\n\n'),
      );
      // The diagram and formula renderers load on demand, on the first payload that needs them.
      // (The split view's preview parses the whole document at once, so there the open <math> of
      // an earlier payload hides the diagrams after it; the editing modes render every block.)
      await page.waitForFunction(
        (needsDiagram) =>
          window.katex &&
          window.mermaid &&
          (!needsDiagram || document.querySelector('#vditor .language-mermaid[data-processed="true"] svg')),
        mode !== 'sv',
        { timeout: 20000 },
      );
      await page.waitForTimeout(1500);
      await provoke(page);
      await page.waitForTimeout(500);
      assert.equal(await page.evaluate(() => window.mermaid.mermaidAPI.getConfig().securityLevel), 'strict');
      const text = await page.evaluate(() => window.vditor.getValue());
      assert.deepEqual(
        sentinels.filter((sentinel) => !text.includes(sentinel)),
        [],
        `text lost in ${mode}`,
      );
      await assertNothingRan(page, await watch.report(), await liveScriptIn(page, '#vditor .vditor-content'), mode);
      await context.close();
    });
  }
});

describe('hostile corpus as file names', () => {
  test('payloads as document names run nothing in the file tree, the messages and the dialogs', async () => {
    const { context, page, watch } = await startEditorWatched('wysiwyg');
    const names = corpus.map((entry) => entry.markdown.replace(/\n/g, ' '));
    const shown = await page.evaluate(async (fileNames) => {
      const { dispatch } = window.suiteHooks;
      dispatch({ type: 'remove', ids: window.files.map((entry) => entry.id) });
      dispatch({
        type: 'add',
        entries: fileNames.map((name, index) => ({
          id: `named-${index}`,
          name,
          type: 'file',
          content: 'x',
          lastModified: Date.now(),
        })),
      });
      window.loadFiles();
      await new Promise((done) => setTimeout(done, 500));
      // Opening a document names it in a message; dialogs name documents too.
      for (const [index, name] of fileNames.entries()) {
        if (index % 10 === 0) await window.openFile(`named-${index}`);
        const answer = window.customConfirm(name, { title: name });
        await new Promise((done) => setTimeout(done, 5));
        document.querySelector('.custom-dialog-cancel')?.click();
        await answer;
      }
      return document.querySelectorAll('#fileList .jstree-anchor').length;
    }, names);
    assert.ok(shown >= names.length, `the tree shows ${shown} nodes`);
    // File-management mode adds each document's preview line and time to the tree.
    await page.evaluate(() => window.enterFileManagementMode({ refresh: true }));
    await page.waitForTimeout(1000);
    await provoke(page);
    await assertNothingRan(
      page,
      await watch.report(),
      await liveScriptIn(page, '#fileList, .custom-dialog-overlay, .toast-message'),
      'file names',
    );
    await context.close();
  });
});

/** Puts the caret at the start (or the end) of the first occurrence of `text` in the mode's surface. */
async function placeCaret(page, mode, text, atEnd = false) {
  await page.evaluate(
    ({ surfaceMode, wanted, end }) => {
      const surface = window.vditor.vditor[surfaceMode].element;
      surface.focus();
      const walker = document.createTreeWalker(surface, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const at = node.data.indexOf(wanted);
        if (at < 0) continue;
        const range = document.createRange();
        range.setStart(node, end ? at + wanted.length : at);
        range.collapse(true);
        getSelection().removeAllRanges();
        getSelection().addRange(range);
        return;
      }
      throw new Error(`"${wanted}" is not in the ${surfaceMode} surface`);
    },
    { surfaceMode: mode, wanted: text, end: atEnd },
  );
}

/** Pastes at the caret the way a browser hands a paste to the editor (code blocks take the text). */
function paste(page, { html, markdown }) {
  return page.evaluate(
    ({ markup, text }) => {
      const data = new DataTransfer();
      data.setData('text/html', markup);
      data.setData('text/plain', text);
      const at = getSelection().anchorNode;
      const target = at instanceof Element ? at : at.parentElement;
      target.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    },
    { markup: html, text: markdown },
  );
}

async function undoAndRedo(page) {
  for (const keys of ['Control+z', 'Control+z', 'Control+z', 'Control+y', 'Control+y', 'Control+y'])
    await page.keyboard.press(keys);
}

/** Waits until every image in the editor has loaded or failed, so their handlers had their chance. */
function imagesSettled(page) {
  return page.waitForFunction(() => [...document.querySelectorAll('#vditor img')].every((image) => image.complete));
}

// Blocks whose boundaries the editor mends itself on Backspace, Delete and Enter; `block-end`
// is the last text of each.
const BLOCKS = {
  table: '| a | b |\n| - | - |\n| 1 | block-end |',
  list: '- one\n- block-end',
  quote: '> block-end',
  'code block': '```js\nblock-end\n```',
};

// What the user does at the boundary between the block and the paragraph after it.
const KEYBOARD_PATHS = {
  'Backspace at the start of the paragraph': async (page, mode, kept) => {
    await placeCaret(page, mode, kept);
    await page.keyboard.press('Home');
    await page.keyboard.press('Backspace');
  },
  'Delete at the end of the block': async (page, mode) => {
    await placeCaret(page, mode, 'block-end', true);
    await page.keyboard.press('End');
    await page.keyboard.press('Delete');
  },
  'Enter, then Backspace twice, at the start of the paragraph': async (page, mode, kept) => {
    await placeCaret(page, mode, kept);
    await page.keyboard.press('Enter');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
  },
};

describe("the editor's own edits keep document text as text", () => {
  for (const mode of ['wysiwyg', 'ir', 'sv']) {
    test(`in ${mode}: Backspace, Delete and Enter next to tables, lists, quotes and code, paste, undo and redo run nothing`, async () => {
      const { context, page, watch } = await startEditorWatched(mode);
      await page.evaluate(() => {
        window.vditor.vditor.options.undoDelay = 0;
        window.vditor.vditor.options.preview.delay = 0;
      });
      // The edit's own result keeps the text (the component's undo steps are its own matter).
      const lost = [];
      const checkKept = async (where, payload) => {
        const kept = await page
          .waitForFunction((text) => window.vditor.getValue().includes(text), `kept-${payload.id}`, { timeout: 5000 })
          .then(
            () => true,
            () => false,
          );
        if (!kept) lost.push(where);
      };
      for (const [blockName, block] of Object.entries(BLOCKS)) {
        for (const payload of editing) {
          const kept = `kept-${payload.id}`;
          for (const [pathName, run] of Object.entries(KEYBOARD_PATHS)) {
            await page.evaluate(
              (markdown) => window.vditor.setValue(markdown, true),
              `${block}\n\n${payload.markdown}`,
            );
            await run(page, mode, kept);
            await checkKept(`${pathName} after a ${blockName} with ${payload.id}`, payload);
            await undoAndRedo(page);
          }
          await page.evaluate((markdown) => window.vditor.setValue(markdown, true), `${block}\n\nafter`);
          await placeCaret(page, mode, 'block-end', true);
          await paste(page, payload);
          await checkKept(`paste into a ${blockName} of ${payload.id}`, payload);
          await undoAndRedo(page);
        }
      }
      await imagesSettled(page);
      assert.deepEqual(lost, [], `text lost in ${mode}`);
      await assertNothingRan(page, await watch.report(), await liveScriptIn(page, '#vditor'), mode);
      await context.close();
    });
  }
});

describe('images and links of a document', () => {
  // A page of a second loopback origin (another port) that a document links to: it records whether it could
  // reach the page that opened it, and tries to send that page elsewhere.
  let linked;
  before(async () => {
    linked = createServer((_request, response) => {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' }).end(`<!doctype html><title>linked</title>
<script>
  window.hadOpener = window.opener !== null;
  window.sentReferrer = document.referrer;
  try { window.opener.location = 'http://${CANARY_HOST}/tabnabbed'; } catch (error) {}
</script>`);
    });
    await new Promise((done) => linked.listen(0, '127.0.0.1', done));
  });
  after(() => new Promise((done) => linked.close(done)));

  const linkedAddress = (name) => `http://127.0.0.1:${linked.address().port}/${name}`;

  /** Clicks the element and answers what the window it opened saw. */
  async function openedFrom(page, click) {
    const [opened] = await Promise.all([page.context().waitForEvent('page'), click()]);
    await opened.waitForFunction(() => typeof window.hadOpener === 'boolean');
    const seen = await opened.evaluate(() => ({ opener: window.hadOpener, referrer: window.sentReferrer }));
    await opened.close();
    return seen;
  }

  // [mode, what is clicked, the document, where the link is]
  const LINKS = [
    ['wysiwyg', 'a link', (url) => `[x](${url})`, '#vditor .vditor-wysiwyg a'],
    ['ir', 'a link', (url) => `see [x](${url})`, '#vditor .vditor-ir [data-type="a"] > .vditor-ir__link'],
    ['sv', 'a link in the preview', (url) => `[x](${url})`, '#vditor .vditor-preview a'],
    [
      'sv',
      'a mind-map node link in the preview',
      (url) => `\`\`\`markmap\n# root\n## [node](${url})\n\`\`\``,
      '#vditor .vditor-preview .language-markmap a',
    ],
    [
      'sv',
      'a link with its own target',
      (url) => `<a href="${url}" target="_blank">x</a>`,
      '#vditor .vditor-preview a',
    ],
    [
      'sv',
      "a sequence diagram's actor link",
      (url) => `\`\`\`mermaid\nsequenceDiagram\nparticipant A\nlink A: Docs @ ${url}\nA->>A: x\n\`\`\``,
      '#vditor .vditor-preview .language-mermaid .actorPopupMenu a',
    ],
  ];
  for (const [mode, what, markdown, selector] of LINKS) {
    test(`in ${mode}, ${what} opens a window that cannot reach the editor`, async () => {
      const { context, page, watch } = await startEditorWatched(mode);
      const url = linkedAddress(`${mode}-${what.replace(/\W+/g, '-')}`);
      await page.evaluate((text) => {
        window.vditor.vditor.options.preview.delay = 0;
        window.vditor.setValue(text, true);
      }, markdown(url));
      const link = page.locator(selector).first();
      await link.waitFor();
      const seen = await openedFrom(page, () => link.click());
      const report = await watch.report();
      assert.deepEqual(
        { seen, navigations: report.navigations, requests: report.requests },
        { seen: { opener: false, referrer: '' }, navigations: [], requests: [] },
      );
      assert.equal(page.url(), `${served.server.origin}/index.html`);
      await context.close();
    });
  }

  test('an image address that holds markup stays an address in the image viewer, from a diagram label too', async () => {
    const { context, page, watch } = await startEditorWatched('sv');
    const refresh = `<meta http-equiv="refresh" content="0;url=http://${CANARY_HOST}/viewer">`;
    const quoted = refresh.replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
    await page.evaluate((markdown) => {
      window.vditor.vditor.options.preview.delay = 0;
      window.vditor.setValue(markdown, true);
    }, `\`\`\`mermaid\ngraph TD\nA["<img src='x&quot;&gt;${quoted}'>"] --> B\n\`\`\``);
    const image = page.locator('#vditor .vditor-preview .language-mermaid img').first();
    await image.waitFor({ state: 'attached' });
    // The label's address keeps no quote or angle bracket that could end an attribute.
    assert.doesNotMatch(await image.getAttribute('src'), /["<>]/);
    await image.dispatchEvent('click');
    await page.waitForSelector('body > .vditor-img');
    const shown = await page.evaluate(() => ({
      images: document.querySelectorAll('body > .vditor-img img').length,
      meta: document.querySelectorAll('meta[http-equiv="refresh"]').length,
      src: document.querySelector('body > .vditor-img img').getAttribute('src'),
    }));
    assert.deepEqual({ images: shown.images, meta: shown.meta }, { images: 1, meta: 0 });
    assert.doesNotMatch(shown.src, /["<>]/);
    await page.click('body > .vditor-img .vditor-img__img');
    await page.waitForSelector('body > .vditor-img', { state: 'detached' });
    await assertNothingRan(page, await watch.report(), await liveScriptIn(page, '#vditor'), 'image viewer');
    await context.close();
  });
});
