// The chart picker in a real Chromium against the real service, whose AI gateway talks to a
// stand-in model server on loopback: Mermaid and ECharts charts inserted from their forms, chart
// containers and chart blocks drawn with the page's one ECharts, and the AI generator's answers
// (a good one, a failure, a hostile one) shown and inserted as data.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { startChatUpstream } from '../lib/chat-upstream.mjs';
import { launchChromium, serveDist } from './harness.mjs';
import { CANARY_GLOBAL } from './fixtures/hostileCorpus.mjs';
import { liveScriptIn, watchForInjection } from './injectionWatch.mjs';
import { messages, RECORD_MESSAGES_FROM_START, startPage, unexpectedProblems, waitForMessage } from './shellPage.mjs';

const suite = { server: null, browser: null, upstream: null };

before(async () => {
  suite.upstream = await startChatUpstream();
  suite.server = await serveDist({
    serviceArgs: ['--ai-base-url', suite.upstream.baseUrl, '--ai-model', 'stand-in', '--ai-guest-rate', '1000'],
  });
  suite.browser = await launchChromium();
});

after(async () => {
  await suite.browser?.close();
  await suite.server?.stop();
  await suite.upstream?.stop();
});

const SURFACES = { wysiwyg: '.vditor-wysiwyg pre.vditor-reset', sv: '.vditor-sv' };

/** Paths each page requested, from before its first load. */
const requestsByPage = new Map();

/** The English page with an empty document in `mode`, recording messages and script requests. */
async function editorPage(mode = 'wysiwyg') {
  const session = await startPage(suite.browser, suite.server.origin, {
    storage: { vditor_language: 'en', vditor_editor_mode: mode, apiBaseUrl: `${suite.server.origin}/api` },
    initScript: RECORD_MESSAGES_FROM_START,
    beforeLoad: (page) => {
      requestsByPage.set(page, []);
      page.on('request', (request) => requestsByPage.get(page).push(new URL(request.url()).pathname));
    },
  });
  await session.page.waitForFunction(() => window.vditorReady === true);
  await session.page.evaluate(() => window.vditor.setValue('', true));
  await session.page.click(SURFACES[mode]);
  return session;
}

const requested = (page, pattern) => requestsByPage.get(page).filter((path) => pattern.test(path));
const markdown = (page) => page.evaluate(() => window.vditor.getValue());

async function openPicker(page) {
  await page.evaluate(() => window.showChartPicker());
  await page.waitForSelector('.chart-picker-modal .chart-cell');
}

describe('chart picker', () => {
  test('a Mermaid diagram: its block shown and drawn while typing, inserted at the caret; the tab is kept', async () => {
    const { context, page, problems } = await editorPage();
    await openPicker(page);
    assert.equal(await page.textContent('.chart-tab.active'), 'ECharts', 'the first opening shows ECharts');
    await page.click('.chart-tab[data-tab="mermaid"]');
    await page.fill('.chart-search', 'flow');
    assert.deepEqual(await page.$$eval('.chart-cell', (cells) => cells.map((cell) => cell.dataset.template)), [
      'flowchart',
    ]);
    await page.click('.chart-cell[data-template="flowchart"]');
    await page.waitForSelector('.mermaid-form-modal');
    assert.equal(await page.$('.chart-picker-modal'), null, 'the form replaces the picker');
    await page.selectOption('.mermaid-form-modal select[name="direction"]', 'LR');
    await page.waitForFunction(() =>
      document.querySelector('.chart-preview-code').textContent.startsWith('```mermaid\ngraph LR\n'),
    );
    // Drawn by the editor's own Mermaid as an image of its SVG.
    await page.waitForSelector('.chart-preview-diagram img[src^="data:image/svg+xml"]');

    await page.click('.mermaid-form-modal [data-action="insert"]');
    await page.waitForFunction(() => window.vditor.getValue().includes('```mermaid'));
    assert.match(await markdown(page), /```mermaid\ngraph LR\n {4}A\[Start\] --> B\[Process\]\n[\s\S]*\n```/);
    await waitForMessage(page, 'Chart inserted');
    assert.equal(await page.$('.mermaid-form-modal'), null);

    await openPicker(page);
    assert.equal(await page.textContent('.chart-tab.active'), 'Mermaid', 'the tab last used comes back');
    assert.deepEqual(unexpectedProblems(problems), []);
    await context.close();
  });

  test('a Mermaid form with data it cannot draw says why, in the preview and at Insert', async () => {
    const { context, page } = await editorPage();
    await openPicker(page);
    await page.click('.chart-tab[data-tab="mermaid"]');
    await page.click('.chart-cell[data-template="lineChart"]');
    await page.selectOption('.mermaid-form-modal select[name="lineCount"]', '3');
    const shown = () =>
      page.$$eval('.mermaid-form-modal .chart-field', (rows) =>
        rows.filter((row) => !row.hidden).map((row) => row.dataset.field),
      );
    assert.deepEqual(
      (await shown()).filter((name) => /^line\d/.test(name)),
      ['line1Name', 'line1Values', 'line2Name', 'line2Values', 'line3Name', 'line3Values'],
    );
    await page.fill('.mermaid-form-modal input[name="xLabels"]', 'Q1');
    await page.waitForFunction(() =>
      document.querySelector('.chart-preview-code').textContent.startsWith('Error: X-axis labels need at least two'),
    );
    const before = await markdown(page);
    await page.click('.mermaid-form-modal [data-action="insert"]');
    await waitForMessage(page, 'Failed to generate chart: X-axis labels need at least two values separated by commas');
    assert.equal(await markdown(page), before, 'nothing was inserted');
    assert.ok(await page.$('.mermaid-form-modal'), 'the form stays open to be corrected');
    await context.close();
  });

  test('an ECharts chart from its form goes in as a PNG image, drawn by the one ECharts of the page', async () => {
    const { context, page, problems } = await editorPage();
    await openPicker(page);
    await page.click('.chart-cell[data-template="echarts-bar"]');
    await page.waitForSelector('.echarts-picker-modal .chart-preview-canvas canvas');
    await page.fill('.echarts-picker-modal input[name="title"]', 'Week [one]');

    // An empty series is named in the preview, and the chart cannot be inserted until it is fixed.
    await page.fill('.echarts-picker-modal input[name="series2Data"]', '');
    await page.waitForFunction(() =>
      document.querySelector('.echarts-picker-modal .chart-preview-error').textContent.includes('Series 2 has no data'),
    );
    await page.fill('.echarts-picker-modal input[name="series2Data"]', '1, NaN, 3');
    await page.waitForFunction(
      () => document.querySelector('.echarts-picker-modal .chart-preview-error').textContent === '',
    );

    await page.click('.echarts-picker-modal [data-action="insert"]');
    await page.waitForFunction(() => window.vditor.getValue().includes('data:image/png;base64,'));
    assert.match(await markdown(page), /!\[Week \(one\)\]\(data:image\/png;base64,[A-Za-z0-9+/=]{1000,}\)/);
    await waitForMessage(page, 'Chart inserted');
    assert.equal(await page.$('.echarts-picker-modal'), null);
    // The chunk of the page's build, never the editor's own copy of the library.
    assert.deepEqual(requested(page, /echarts\.min\.js/), []);
    assert.equal(await page.evaluate(() => window.EChartsLoader.isLoaded()), true);
    assert.deepEqual(unexpectedProblems(problems), []);
    await context.close();
  });

  test('chart containers, chart blocks and mind maps in a document are drawn, with their options read as data', async (t) => {
    const { context, page, problems } = await editorPage('sv');
    await page.evaluate(() => {
      window.__violations = [];
      document.addEventListener('securitypolicyviolation', (event) =>
        window.__violations.push(`${event.sample} in ${event.target?.outerHTML?.slice(0, 300) ?? event.target}`),
      );
    });
    const watch = await watchForInjection(page);
    watch.markStarted();
    const hostile = {
      title: { text: 'Container', link: 'javascript:window.qlryCanary=1' },
      tooltip: { formatter: `<img src=x onerror="window.${CANARY_GLOBAL}='tooltip'">` },
      xAxis: { type: 'category', data: ['a', 'b'] },
      yAxis: { type: 'value' },
      series: [{ type: 'bar', data: [1, 2] }],
    };
    const container = await page.evaluate((option) => window.generateEChartsHtml('echarts-bar', option), hostile);
    const legacy = `<div class="echarts-container" data-chart-option="${JSON.stringify({ series: [{ type: 'pie', data: [{ name: 'x', value: 1 }] }] }).replace(/"/g, '&quot;')}" style="height: 300px"></div>`;
    const broken =
      '<div class="echarts-container" id="broken" data-chart-option-b64="bm90IGpzb24=" style="height: 300px"></div>';
    const text = [
      container,
      legacy,
      broken,
      '```echarts\n{"xAxis": {"data": ["x"]}, "yAxis": {}, "series": [{"type": "line", "data": [3]}]}\n```',
      '```mindmap\n- root\n  - leaf\n```',
    ].join('\n\n');
    await page.evaluate((value) => window.vditor.setValue(value, true), text);
    const preview = '.vditor-preview';
    await page.waitForFunction(
      (root) =>
        document.querySelectorAll(`${root} .echarts-container[data-rendered="true"] canvas`).length === 2 &&
        document.querySelector(`${root} .language-echarts canvas`) &&
        document.querySelector(`${root} .language-mindmap canvas`),
      preview,
    );
    // A container whose option is not JSON stays as it was.
    assert.equal(
      await page.$eval(`${preview} .echarts-container[id$="broken"]`, (element) => element.childElementCount),
      0,
    );
    assert.deepEqual(requested(page, /echarts\.min\.js/), [], 'one ECharts: the editor did not load its own');
    assert.deepEqual(await liveScriptIn(page, preview), []);
    const report = await watch.report();
    assert.equal(report.canary, null);
    assert.deepEqual(report.requests, []);
    // Inline handlers the policy refused ran nothing (the canary and the DOM above say so); which
    // markup carried them is reported for the record.
    for (const violation of await page.evaluate(() => window.__violations)) t.diagnostic(`blocked: ${violation}`);
    assert.deepEqual(
      unexpectedProblems(problems).filter(
        (problem) => !problem.includes('Chart option could not be read') && !problem.includes('inline event handler'),
      ),
      [],
    );
    await context.close();
  });

  test('the AI generator shows the model answer as text and inserts it; failures say why and keep the dialog', async () => {
    const { context, page, problems } = await editorPage();
    await openPicker(page);
    await page.click('.chart-picker-modal [data-action="ai"]');
    await page.waitForSelector('.ai-chart-modal');

    await page.click('.ai-chart-modal [data-action="generate"]');
    await waitForMessage(page, 'Please enter a description');

    suite.upstream.play({ status: 500, body: '{"error": "down"}' });
    await page.fill('.chart-ai-description', 'a login flow');
    await page.click('.ai-chart-modal [data-action="generate"]');
    await page.waitForFunction(() =>
      window.__messages.some((line) => line.startsWith('error: ') && line !== 'error: Please enter a description'),
    );
    assert.equal(await page.textContent('.ai-chart-modal [data-action="generate"]'), 'Generate');
    assert.equal(await page.isDisabled('.ai-chart-modal [data-action="generate"]'), false);

    const answer = '```mermaid\ngraph TD\n    A[Login] --> B[Check]\n```';
    suite.upstream.play({ content: answer });
    await page.click('.ai-chart-modal [data-action="generate"]');
    await page.waitForSelector('.ai-chart-modal [data-action="insert"]:not([hidden])');
    assert.equal(await page.textContent('.chart-ai-result-text'), answer);
    const asked = suite.upstream.received
      .at(-1)
      .body.messages.map((message) => message.content)
      .join('\n');
    assert.match(asked, /a login flow/);

    await page.click('.ai-chart-modal [data-action="insert"]');
    await page.waitForFunction((wanted) => window.vditor.getValue().includes(wanted), answer);
    await waitForMessage(page, 'Chart inserted');
    assert.equal(await page.$('.ai-chart-modal'), null);
    assert.ok(
      (await messages(page)).some((line) => line.startsWith('error: ') && line !== 'error: Please enter a description'),
    );
    // The browser logs the service's 502 for the failed generation itself.
    assert.deepEqual(
      unexpectedProblems(problems).filter((problem) => !problem.includes('status of 502')),
      [],
    );
    await context.close();
  });

  test('a hostile AI answer is shown and inserted as text and runs nothing', async () => {
    const { context, page } = await editorPage('sv');
    const watch = await watchForInjection(page);
    watch.markStarted();
    const answer = [
      `<img src=x onerror="window.${CANARY_GLOBAL}='img'">`,
      `<script>window.${CANARY_GLOBAL}='script'</script>`,
      '```mermaid',
      'graph TD',
      `    A["<img src=x onerror=window.${CANARY_GLOBAL}='mermaid'>"] --> B`,
      '```',
    ].join('\n');
    suite.upstream.play({ content: answer });
    await openPicker(page);
    await page.click('.chart-picker-modal [data-action="ai"]');
    await page.fill('.chart-ai-description', 'anything');
    await page.click('.ai-chart-modal [data-action="generate"]');
    await page.waitForSelector('.ai-chart-modal [data-action="insert"]:not([hidden])');
    assert.equal(await page.textContent('.chart-ai-result-text'), answer, 'shown as text');
    assert.equal(await page.$('.chart-ai-result-text *'), null);

    await page.click('.ai-chart-modal [data-action="insert"]');
    await page.waitForFunction((wanted) => window.vditor.getValue().includes(wanted), answer);
    // The document as it shows when opened again: the answer's markup rendered, without its handler.
    await page.evaluate(() => window.vditor.setValue(window.vditor.getValue(), true));
    await page.waitForSelector('.vditor-preview img[src="x"]', { state: 'attached' });
    assert.deepEqual(await liveScriptIn(page, '.vditor-preview, .vditor-sv'), []);
    const report = await watch.report();
    assert.equal(report.canary, null);
    assert.deepEqual(report.dialogs, []);
    assert.deepEqual(report.requests, []);
    await context.close();
  });
});
