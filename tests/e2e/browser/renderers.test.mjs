// The editor's renderers in a real Chromium: their errors show a document's text as text, links
// that would open a script address are gone from charts, flowcharts and graphs, renderers that
// reach other sites (PlantUML's server, video players) stay off until the user allows them, and
// a document nested deeper than the Markdown engine can take is kept whole, shown as source.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { CANARY_GLOBAL } from './fixtures/hostileCorpus.mjs';
import { useServedPage } from './harness.mjs';
import { liveScriptIn, watchForInjection } from './injectionWatch.mjs';
import { openSettings, pageStarted, startPage } from './shellPage.mjs';

const served = useServedPage();
const fence = (info, body) => `\`\`\`${info}\n${body}\n\`\`\``;
const MODES = ['wysiwyg', 'ir', 'sv'];

/** The page in `mode` with the editor ready and the split view's preview drawing at once. */
async function startEditor(mode, { settings, contextOptions } = {}) {
  const session = await startPage(served.browser, served.server.origin, {
    settings,
    contextOptions,
    storage: { vditor_editor_mode: mode },
  });
  await session.page.waitForFunction(
    () => window.vditorReady === true && typeof window.vditor?.getValue === 'function',
  );
  await session.page.evaluate(() => {
    window.vditor.vditor.options.preview.delay = 0;
  });
  return session;
}

function showDocument(page, markdown) {
  return page.evaluate((text) => window.vditor.setValue(text, true), markdown);
}

/** Where a mode shows what the renderers drew. */
const RENDERED = { wysiwyg: '#vditor .vditor-wysiwyg', ir: '#vditor .vditor-ir', sv: '#vditor .vditor-preview' };

describe('renderer errors', () => {
  const img = (label) => `<img src=x onerror=window.${CANARY_GLOBAL}='${label}'>`;
  const failing = [
    `$\\color{${img('formula')}}{x}$`,
    fence(
      'echarts',
      JSON.stringify({ xAxis: { type: img('chart') }, yAxis: {}, series: [{ type: 'line', data: [1] }] }),
    ),
    fence('mermaid', img('diagram')),
  ].join('\n\n');

  for (const mode of MODES) {
    test(`in ${mode}, formula, chart and diagram errors show the document's markup as text`, async () => {
      const { context, page } = await startEditor(mode, { contextOptions: { bypassCSP: true } });
      await showDocument(page, failing);
      const shown = await page.waitForFunction(
        (root) => {
          const errors = [
            '.katex-error, .language-math.vditor-reset--error',
            '.vditor-reset--error:not(.language-math)',
            '.language-mermaid small',
          ].map((selector) => document.querySelector(`${root} ${selector}`));
          if (errors.some((error) => !error)) return null;
          return errors.map((error) => ({
            quotesMarkup: error.textContent.includes('<img src=x onerror='),
            elements: error.querySelectorAll('img').length,
          }));
        },
        RENDERED[mode],
        { timeout: 30000 },
      );
      const expected = { quotesMarkup: true, elements: 0 };
      assert.deepEqual(await shown.jsonValue(), [expected, expected, expected]);
      assert.equal(await page.evaluate((name) => window[name] ?? null, CANARY_GLOBAL), null);
      await context.close();
    });
  }
});

describe('links in drawings', () => {
  const script = `javascript:window.${CANARY_GLOBAL}='clicked'`;
  const markdown = [
    fence('echarts', JSON.stringify({ title: { text: 'Title link', link: script, target: 'self' }, series: [] })),
    fence('echarts', JSON.stringify({ title: { text: 'Web link', link: 'https://example.org/chart' }, series: [] })),
    fence(
      'echarts',
      JSON.stringify({
        series: [
          { type: 'treemap', nodeClick: 'link', data: [{ name: 'node', value: 1, link: script, target: 'self' }] },
        ],
      }),
    ),
    fence(
      'flowchart',
      `op=>operation: script:>${script}[_self]\nfn=>operation: function:$alert\nweb=>end: web:>https://example.org/flow\nop->fn->web`,
    ),
    fence(
      'graphviz',
      `digraph { a [URL="${script}"]; b [URL="https://example.org/graph"]; a -> b [href="${script}"] }`,
    ),
  ].join('\n\n');

  test('charts, flowcharts and graphs keep web links, lose script addresses, and a click on them runs nothing', async () => {
    const { context, page } = await startEditor('sv', { contextOptions: { bypassCSP: true } });
    const watch = await watchForInjection(page);
    watch.markStarted();
    await showDocument(page, markdown);
    await page.waitForFunction(
      () =>
        document.querySelectorAll('.vditor-preview .language-echarts[data-processed="true"] canvas').length === 3 &&
        document.querySelector('.vditor-preview .language-flowchart svg') &&
        document.querySelector('.vditor-preview .language-graphviz svg'),
      null,
      { timeout: 60000 },
    );
    const links = await page.evaluate(() => {
      const charts = [...document.querySelectorAll('.vditor-preview .language-echarts')].map((block) =>
        window.echarts.getInstanceByDom(block).getOption(),
      );
      const svgLinks = [...document.querySelectorAll('.vditor-preview svg a')].map(
        (link) => link.getAttribute('href') ?? link.getAttribute('xlink:href'),
      );
      return {
        titles: charts.map((option) => option.title?.[0]?.link ?? null),
        treemapNode: charts[2].series[0].data[0].link ?? null,
        svgLinks: [...new Set(svgLinks.filter(Boolean))].sort(),
      };
    });
    assert.deepEqual(links, {
      titles: [null, 'https://example.org/chart', null],
      treemapNode: null,
      svgLinks: ['https://example.org/flow', 'https://example.org/graph'],
    });
    // Clicks where the libraries would have opened the script addresses: a chart's title, the
    // tree map's node, every flowchart shape.
    const targets = await page.evaluate(() => {
      const centre = (box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });
      const charts = [...document.querySelectorAll('.vditor-preview .language-echarts')].map((block) =>
        block.getBoundingClientRect(),
      );
      return [
        { x: charts[0].x + 30, y: charts[0].y + 15 },
        centre(charts[2]),
        ...[...document.querySelectorAll('.vditor-preview .language-flowchart svg rect')].map((shape) =>
          centre(shape.getBoundingClientRect()),
        ),
      ];
    });
    for (const target of targets) {
      await page.mouse.click(target.x, target.y);
      await page.waitForTimeout(200);
    }
    const report = await watch.report();
    assert.deepEqual(
      {
        canary: report.canary,
        dialogs: report.dialogs,
        popups: report.popups,
        navigations: report.navigations,
        live: await liveScriptIn(page, '.vditor-preview'),
      },
      { canary: null, dialogs: [], popups: [], navigations: [], live: [] },
    );
    await context.close();
  });
});

describe('renderers that reach other sites', () => {
  const markdown = [
    fence('plantuml', '@startuml\nAlice -> Bob: hello\n@enduml'),
    '[a film](https://www.youtube.com/watch?v=abcdefghijk)',
    'after',
  ].join('\n\n');

  /** Records every request to another host, and answers the hosts in `answers` (host → response). */
  async function outsideRequests(page, answers = {}) {
    const requests = [];
    page.on('request', (request) => {
      const url = new URL(request.url());
      if (url.protocol.startsWith('http') && !['127.0.0.1', 'localhost'].includes(url.hostname))
        requests.push(url.host);
    });
    await page.context().route(
      (url) => url.protocol.startsWith('http') && !['127.0.0.1', 'localhost'].includes(url.hostname),
      (route) => {
        const answer = answers[new URL(route.request().url()).host];
        return answer ? route.fulfill(answer) : route.abort();
      },
    );
    return requests;
  }

  /** What the split view's preview shows for the PlantUML block and the video link, and the hosts asked. */
  async function previewOf(page, requests) {
    await showDocument(page, markdown);
    await page.waitForFunction(
      () =>
        document.querySelector('.vditor-preview .language-plantuml[data-processed="true"]') &&
        document.querySelector('.vditor-preview p:last-child')?.textContent === 'after',
    );
    await page.waitForTimeout(1000);
    const shown = await page.evaluate(() => ({
      plantUml:
        document.querySelector('.vditor-preview .language-plantuml img')?.getAttribute('src')?.replace(/~1.*/, '~1…') ??
        `source: ${document.querySelector('.vditor-preview .language-plantuml.qlry-renderer-off')?.textContent.includes('Alice -> Bob: hello')}`,
      video:
        document.querySelector('.vditor-preview iframe')?.getAttribute('src') ??
        document.querySelector('.vditor-preview a')?.textContent,
    }));
    return { ...shown, requests: [...new Set(requests)].sort() };
  }

  test('by default PlantUML blocks show their source and video links stay links, and nothing leaves the page', async () => {
    const { context, page } = await startEditor('sv');
    const requests = await outsideRequests(page);
    assert.deepEqual(await previewOf(page, requests), { plantUml: 'source: true', video: 'a film', requests: [] });
    await context.close();
  });

  test('allowed in the settings, PlantUML draws through its server and video links become players, under the page policy', async () => {
    const { context, page } = await startEditor('sv', {
      settings: { allowPlantUmlServer: true, allowMediaEmbeds: true },
    });
    // The outside sites answer from here.
    const requests = await outsideRequests(page, {
      'www.plantuml.com': {
        contentType: 'image/svg+xml',
        body: '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>',
      },
      'www.youtube.com': { contentType: 'text/html', body: '<p>player</p>' },
    });
    assert.deepEqual(await previewOf(page, requests), {
      plantUml: 'https://www.plantuml.com/plantuml/svg/~1…',
      video: '//www.youtube.com/embed/abcdefghijk',
      requests: ['www.plantuml.com', 'www.youtube.com'],
    });
    await context.close();
  });

  test('the settings dialog offers both switched off, and a change is saved and applied after a reload', async () => {
    const { context, page } = await startEditor('wysiwyg');
    await openSettings(page);
    assert.deepEqual(
      await page.evaluate(() => [
        document.getElementById('plantUmlServerCheckbox').checked,
        document.getElementById('mediaEmbedsCheckbox').checked,
      ]),
      [false, false],
    );
    await page.check('#plantUmlServerCheckbox');
    await Promise.all([page.waitForEvent('load'), page.click('#saveSettingsBtn')]);
    await pageStarted(page);
    assert.deepEqual(
      await page.evaluate(() => ({
        plantUml: window.userSettings.allowPlantUmlServer,
        media: window.userSettings.allowMediaEmbeds,
        stored: JSON.parse(localStorage.getItem('vditor_settings')).allowPlantUmlServer,
      })),
      { plantUml: true, media: false, stored: true },
    );
    await context.close();
  });
});

describe('deep nesting', () => {
  const deep = [
    `${'> '.repeat(1000)}deep quote`,
    `${'- '.repeat(1000)}deep item`,
    `${'1. '.repeat(1000)}deep number`,
    Array.from({ length: 300 }, (_unused, level) => `${'  '.repeat(level)}- level ${level}`).join('\n'),
    `${'*_'.repeat(600)}deep emphasis${'_*'.repeat(600)}`,
    'the text after them',
  ].join('\n\n');

  /** Where a mode shows the source of a document too deep to render. */
  const SOURCE = { wysiwyg: '.vditor-wysiwyg__preview', ir: '.vditor-ir__preview', sv: '.vditor-sv' };

  /** Whether the editor's text is the document, once without the word typed into it, and holds that word. */
  function readBack(page) {
    return page.evaluate((expected) => {
      const text = window.vditor.getValue().replace(/\n+$/, '');
      return { whole: text.replace('typed', '') === expected, typed: text.includes('typed') };
    }, deep);
  }

  for (const mode of MODES) {
    test(`in ${mode}, a document nested a thousand levels deep keeps every character and shows as source`, async () => {
      const { context, page, problems } = await startEditor(mode);
      await showDocument(page, deep);
      assert.deepEqual(await readBack(page), { whole: true, typed: false });
      if (mode === 'sv') {
        await page.waitForFunction(() =>
          document.querySelector('.vditor-preview pre code')?.textContent.includes('the text after them'),
        );
      }
      // Typed into the source shown, the document is still all there around the new word.
      await page.click(`#vditor ${SOURCE[mode]}`);
      await page.keyboard.type('typed');
      assert.deepEqual(await readBack(page), { whole: true, typed: true });
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});
