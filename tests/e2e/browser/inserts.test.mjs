// The insert menu in a real Chromium, in each editing mode: what each entry leaves in the
// document's Markdown, and the questions the web image asks before it inserts anything.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { useServedPage } from './harness.mjs';
import { answerDialog, promiseDialog, startPage } from './shellPage.mjs';

const served = useServedPage();

const SURFACES = { wysiwyg: '.vditor-wysiwyg pre.vditor-reset', ir: '.vditor-ir pre.vditor-reset', sv: '.vditor-sv' };

/** The editor in `mode` holding `markdown`, with the caret right after `caretAfter`. */
async function editorWithCaret(mode, markdown, caretAfter) {
  const session = await startPage(served.browser, served.server.origin, { storage: { vditor_editor_mode: mode } });
  const { page } = session;
  await page.waitForFunction(() => window.vditorReady === true);
  await page.evaluate((text) => window.vditor.setValue(text, true), markdown);
  await page.click(SURFACES[mode]);
  await page.evaluate(
    ([selector, words]) => {
      const walker = document.createTreeWalker(document.querySelector(selector), NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const at = node.textContent.indexOf(words);
        if (at === -1) continue;
        const range = document.createRange();
        range.setStart(node, at + words.length);
        getSelection().removeAllRanges();
        getSelection().addRange(range);
        return;
      }
      throw new Error(`no text "${words}" in the editor`);
    },
    [SURFACES[mode], caretAfter],
  );
  return session;
}

async function chooseInsert(page, label) {
  await page.evaluate(() => window.showInsertMenu());
  await page.click(`.action-sheet-item:has-text("${label}")`);
}

const markdown = (page) => page.evaluate(() => window.vditor.getValue());

describe('insert menu', () => {
  test('a divider after a paragraph leaves the paragraph a paragraph, in every mode', async () => {
    for (const mode of Object.keys(SURFACES)) {
      const { context, page } = await editorWithCaret(mode, 'First paragraph\n\nSecond one', 'First paragraph');
      await chooseInsert(page, '分隔线');
      await page.waitForFunction(() => window.vditor.getValue().includes('---'));
      const text = await markdown(page);
      // "---" straight under a line would make that line a heading ("First paragraph\n---").
      assert.match(text, /^First paragraph\n\n---\n/, `${mode}: ${JSON.stringify(text)}`);
      assert.match(text, /\nSecond one\n*$/, mode);
      await context.close();
    }
  });

  test('a web image asks for its address until it is usable, then for a description; cancelling inserts nothing', async () => {
    for (const mode of ['wysiwyg', 'sv']) {
      const { context, page } = await editorWithCaret(mode, 'Before\n\nAfter', 'Before');
      const before = await markdown(page);

      await chooseInsert(page, '网络图片');
      assert.match((await promiseDialog(page)).message, /图片地址/);
      await answerDialog(page, 'cancel');
      assert.equal(await markdown(page), before, `${mode}: cancelled at the address`);

      await chooseInsert(page, '网络图片');
      await page.fill('.custom-dialog-input', 'javascript:alert(1)');
      await page.click('.custom-dialog-confirm');
      // The refusal says why and keeps what was typed, so it can be corrected.
      await page.waitForFunction(() =>
        document.querySelector('.custom-dialog-message')?.textContent.includes('不是可用的图片地址'),
      );
      assert.equal(await page.inputValue('.custom-dialog-input'), 'javascript:alert(1)');
      await page.fill('.custom-dialog-input', 'images/cat photo.png');
      await page.click('.custom-dialog-confirm');
      await page.waitForFunction(() =>
        document.querySelector('.custom-dialog-message')?.textContent.includes('图片描述'),
      );
      await answerDialog(page, 'cancel');
      assert.equal(await markdown(page), before, `${mode}: cancelled at the description`);

      await chooseInsert(page, '网络图片');
      await page.fill('.custom-dialog-input', 'https://example.org/a.png');
      await page.click('.custom-dialog-confirm');
      await page.waitForFunction(() =>
        document.querySelector('.custom-dialog-message')?.textContent.includes('图片描述'),
      );
      await page.fill('.custom-dialog-input', 'A [small] "cat" <b>');
      await answerDialog(page, 'confirm');
      await page.waitForFunction(() => window.vditor.getValue().includes('example.org'));
      const text = await markdown(page);
      assert.ok(text.includes('![A small cat b](https://example.org/a.png)'), `${mode}: ${JSON.stringify(text)}`);
      assert.match(text, /^Before/, mode);
      assert.match(text, /After\n*$/, mode);
      await context.close();
    }
  });
});
