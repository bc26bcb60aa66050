// The formula picker in a real Chromium against the real service, whose AI gateway talks to a
// stand-in chat-completions upstream: searching the catalogue in Chinese, pinyin and English,
// the three insertion forms, and the AI search with a good, a hostile and a failing upstream.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { startChatUpstream } from '../lib/chat-upstream.mjs';
import { CANARY_GLOBAL } from './fixtures/hostileCorpus.mjs';
import { launchChromium, loadSuiteHooks, serveDist, suiteHooksLoaded } from './harness.mjs';
import { liveScriptIn, watchForInjection } from './injectionWatch.mjs';
import { RECORD_MESSAGES_FROM_START } from './shellPage.mjs';

let upstream;
let server;
let browser;

before(async () => {
  upstream = await startChatUpstream();
  server = await serveDist({ serviceArgs: ['--ai-base-url', upstream.baseUrl, '--ai-model', 'stand-in-model'] });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.stop();
  await upstream?.stop();
});

/**
 * A page in source mode (the document's Markdown is exactly what the editor shows) holding
 * `markdown` with the caret at its end. The watch for injected script is attached before the
 * page loads; the policy is off, so that only the page's own handling keeps script out.
 */
async function startEditor(markdown = 'Start ') {
  const context = await browser.newContext({ timezoneId: 'Asia/Shanghai', bypassCSP: true });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  const watch = await watchForInjection(page);
  await loadSuiteHooks(context);
  await page.addInitScript((origin) => {
    localStorage.setItem('vditor_editor_mode', 'sv');
    localStorage.setItem('vditor_language', 'zh');
    localStorage.setItem('apiBaseUrl', `${origin}/api`);
  }, server.origin);
  await page.addInitScript(RECORD_MESSAGES_FROM_START);
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => window.vditorReady === true);
  await suiteHooksLoaded(page);
  watch.markStarted();
  await page.evaluate((text) => window.vditor.setValue(text, true), markdown);
  await placeCaretAtEnd(page);
  return { context, page, watch, problems };
}

async function placeCaretAtEnd(page) {
  await page.click('.vditor-sv');
  await page.keyboard.press('Control+End');
}

async function openPicker(page) {
  await page.evaluate(() => window.showFormulaPicker());
  await page.waitForSelector('.formula-picker-modal #formulaGrid .formula-cell');
}

const gridDisplays = (page) =>
  page.$$eval('#formulaGrid .formula-cell-display', (cells) => cells.map((cell) => cell.textContent));

async function searchFor(page, query) {
  await page.fill('.formula-search', query);
  await page.waitForFunction(() => document.querySelector('.formula-tab.active')?.textContent === '搜索结果');
}

async function pick(page, display) {
  await page.click(`#formulaGrid .formula-cell:has(.formula-cell-display:text-is("${display}"))`);
}

async function insertAs(page, buttonText) {
  await page.click(`.formula-picker-actions button:text-is("${buttonText}")`);
}

const editorText = (page) => page.evaluate(() => window.vditor.getValue());
const messages = (page) => page.evaluate(() => window.__messages);

describe('formula picker', () => {
  test('finds formulas in Chinese, pinyin and English and inserts each form at the caret', async () => {
    const { context, page, problems } = await startEditor();
    const cases = [
      ['小于等于', ['≤', '≦'], '≤', '插入LaTeX', '\\leq', 'LaTeX公式已插入'],
      ['xiaoyu', ['<', '≤', '≦', '≪'], '≪', '行内公式', '$\\ll$', '行内公式已插入'],
      ['dagger', ['†', '‡', 'x†'], 'x†', '多行公式', '$$\nx^{\\dagger}\n$$', '块级公式已插入'],
    ];
    for (const [query, found, chosen, button, inserted, message] of cases) {
      await openPicker(page);
      await searchFor(page, query);
      assert.deepEqual(await gridDisplays(page), found, query);
      await pick(page, chosen);
      await page.waitForSelector('.formula-preview .katex');
      await insertAs(page, button);
      await page.waitForSelector('.formula-picker-modal', { state: 'detached' });
      await page.waitForFunction((text) => window.vditor.getValue().includes(text), inserted);
      assert.ok((await messages(page)).includes(`success: ${message}`), message);
      await placeCaretAtEnd(page);
    }
    // Each went in at the caret, after what came before it, and the block keeps its lines.
    const text = await editorText(page);
    const places = ['Start', ...cases.map((entry) => entry[4])].map((part) => text.indexOf(part));
    assert.ok(!places.includes(-1), JSON.stringify(text));
    assert.deepEqual(
      places,
      [...places].sort((a, b) => a - b),
      JSON.stringify(text),
    );
    assert.match(text, /\n\$\$\nx\^\{\\dagger\}\n\$\$\n/);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('keeps a search to 10 characters, returns to the first tab when cleared and needs a selection', async () => {
    const { context, page } = await startEditor();
    const before = await editorText(page);
    await openPicker(page);
    await page.click('.formula-tab:text-is("希腊字母")');
    await page.waitForFunction(() => document.querySelector('#formulaGrid .formula-cell-display')?.textContent === 'α');

    await page.fill('.formula-search', `dagger${'<img src=x onerror=alert(1)>'.repeat(200)}`);
    assert.equal(await page.inputValue('.formula-search'), 'dagger<img');
    await page.waitForSelector('.formula-ai-search');
    assert.equal(await page.locator('#formulaGrid img').count(), 0);

    await page.fill('.formula-search', '');
    await page.waitForFunction(() => document.querySelector('.formula-tab.active')?.textContent === '基础运算');
    assert.equal((await gridDisplays(page)).length, 16);

    await insertAs(page, '插入LaTeX');
    await page.waitForFunction(() => window.__messages.includes('error: 请先选择一个公式'));
    assert.equal(await page.locator('.formula-picker-modal').count(), 1, 'the picker stays open');
    await page.keyboard.press('Escape');
    await page.waitForSelector('.formula-picker-modal', { state: 'detached' });
    assert.equal(await editorText(page), before);
    await context.close();
  });

  test('the AI search shows the upstream answer as candidates and inserts the chosen one', async () => {
    const { context, page, watch, problems } = await startEditor();
    const sent = [];
    page.on('request', (request) => {
      if (request.url().endsWith('/ai/formula')) sent.push(request);
    });
    upstream.play({ content: 'Here are formulas:\nEuler identity | e^{i\\pi} + 1 = 0\nGolden ratio | \\varphi' });
    await openPicker(page);
    await searchFor(page, 'zzqqeuler');
    await page.click('.formula-ai-search');
    await page.waitForSelector('#formulaGrid .formula-cell');
    assert.deepEqual(await gridDisplays(page), ['Euler identity', 'Golden ratio']);
    assert.match(JSON.stringify(upstream.received.at(-1).body), /zzqqeuler/);
    // A guest sends no credential: no user name dressed up as a token.
    assert.equal(sent.length, 1);
    assert.equal(await sent[0].headerValue('authorization'), null);
    assert.deepEqual(JSON.parse(sent[0].postData()), { keyword: 'zzqqeuler', language: 'zh' });

    await pick(page, 'Euler identity');
    assert.equal(await page.evaluate(() => window.selectedFormula?.latex), 'e^{i\\pi} + 1 = 0');
    await page.waitForSelector('.formula-preview .katex');
    await insertAs(page, '行内公式');
    await page.waitForFunction(() => window.vditor.getValue().includes('$e^{i\\pi} + 1 = 0$'));
    assert.equal(await page.evaluate(() => window.selectedFormula), null, 'closing forgets the AI selection');
    const report = await watch.report();
    assert.deepEqual([report.canary, report.dialogs, problems], [null, [], []]);
    await context.close();
  });

  test('a hostile AI answer is shown as text and drawn only by KaTeX without trust, running nothing', async () => {
    const { context, page, watch, problems } = await startEditor();
    const script = `top.${CANARY_GLOBAL}='ran';alert(1)`;
    upstream.play({
      content: [
        `<img src=x onerror="${script}"> | x`,
        `<b>bold</b> | <script>${script}</script>`,
        `link | \\href{javascript:${script}}{click}`,
        `html | \\htmlData{x=1}{y} \\url{javascript:alert(1)}`,
      ].join('\n'),
    });
    await openPicker(page);
    await searchFor(page, 'zzqqhostile');
    await page.click('.formula-ai-search');
    await page.waitForSelector('#formulaGrid .formula-cell');
    assert.deepEqual(await gridDisplays(page), [`<img src=x onerror="${script}">`, '<b>bold</b>', 'link', 'html']);
    for (const display of ['link', 'html', '<b>bold</b>']) {
      await pick(page, display);
      await page.waitForFunction(() => !!document.querySelector('.formula-preview')?.textContent);
    }
    const live = await liveScriptIn(page, '.formula-picker-modal');
    const anchors = await page
      .locator('.formula-picker-modal a, .formula-picker-modal img, .formula-picker-modal b')
      .count();
    const report = await watch.report();
    assert.deepEqual(
      [report.canary, report.dialogs, report.requests, live, anchors, problems],
      [null, [], [], [], 0, []],
    );
    await context.close();
  });

  test('AI failures show a clear message inside the picker, which stays open', async () => {
    const { context, page } = await startEditor();
    await openPicker(page);
    for (const play of [{ status: 500, body: '{"error":"down"}' }, { body: 'not json at all' }]) {
      upstream.play(play);
      await searchFor(page, `zzqq${Math.random().toString(36).slice(2, 6)}`);
      await page.click('.formula-ai-search');
      await page.waitForSelector('#formulaGrid .formula-grid-note.failure');
      const shown = await page.textContent('#formulaGrid');
      assert.ok(shown.trim().length > 0, JSON.stringify(play));
      assert.doesNotMatch(shown, /AI搜索中/);
    }
    assert.equal(await page.locator('.formula-picker-modal').count(), 1);
    await context.close();
  });
});
