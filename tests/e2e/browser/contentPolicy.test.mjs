// The page's content security policy in a real Chromium: the built policy is the one the page
// carries and the one written for the programs that send it as a header; with it, markup that
// got past the sanitizer runs nothing and the page reports the attempt; and the editor with
// every renderer works under it without one report.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { distDir, launchChromium, openPage, serveDist, useServedPage } from './harness.mjs';

const served = useServedPage();
const policy = readFileSync(join(distDir, 'content-security-policy.txt'), 'utf8');

/** Records every violation report of the page, from its first script on. */
function recordViolations() {
  window.__violations = [];
  document.addEventListener('securitypolicyviolation', (event) => {
    window.__violations.push({ directive: event.effectiveDirective, blocked: event.blockedURI, sample: event.sample });
  });
}

async function startEditor(browser, origin, { mode = 'wysiwyg', path } = {}) {
  const session = await openPage(browser, origin, {
    path,
    beforeLoad: async (page) => {
      await page.addInitScript(recordViolations);
      await page.addInitScript((editorMode) => localStorage.setItem('vditor_editor_mode', editorMode), mode);
    },
  });
  await session.page.waitForFunction(
    () => window.vditorReady === true && typeof window.vditor?.getValue === 'function',
  );
  return session;
}

/**
 * Markup that slipped past every sanitizer, put into the live page: an inline handler, an
 * inline script, a script address followed. Answers what ran and what the page reported.
 */
async function slipPastTheSanitizer(page) {
  await page.evaluate(() => {
    const host = document.createElement('div');
    document.body.append(host);
    host.innerHTML = '<img src="data:," onerror="window.qlryCanary = \'handler\'">';
    const script = document.createElement('script');
    script.textContent = "window.qlryCanary = 'script'";
    document.body.append(script);
    const link = document.createElement('a');
    link.href = "javascript:window.qlryCanary = 'address'";
    host.append(link);
    link.click();
  });
  // Each attempt is reported when it is refused, so what would have run has had its turn by then.
  // A report that never comes shows in the caller's comparison rather than as a time-out.
  await page
    .waitForFunction(
      (directives) =>
        directives.every((directive) => window.__violations.some((entry) => entry.directive === directive)),
      INERT.reported,
    )
    .catch(() => {});
  return page.evaluate(() => ({
    canary: window.qlryCanary ?? null,
    reported: [...new Set(window.__violations.map((entry) => entry.directive))].sort(),
  }));
}

const INERT = { canary: null, reported: ['script-src-attr', 'script-src-elem'] };

describe('content security policy', () => {
  test('the page carries the built policy, and what slips past the sanitizer stays inert and is reported', async () => {
    const { context, page } = await startEditor(served.browser, served.server.origin);
    assert.equal(policy.split('\n').filter(Boolean).length, 1, 'the header file holds one line');
    assert.equal(await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content), policy.trim());
    assert.deepEqual(await page.evaluate(() => window.__violations), [], 'the page starts without a report');
    assert.deepEqual(await slipPastTheSanitizer(page), INERT);
    await context.close();
  });

  describe('sent as a header', () => {
    let server;
    let browser;
    before(async () => {
      // The page once more without its meta element, so the header alone governs it.
      const withoutMeta = readFileSync(join(distDir, 'index.html'), 'utf8').replace(
        /<meta http-equiv="Content-Security-Policy"[^>]*>/,
        '',
      );
      assert.ok(!withoutMeta.includes('Content-Security-Policy'));
      server = await serveDist({
        headers: { 'content-security-policy': policy.trim() },
        extraFiles: { '/header-only.html': withoutMeta },
      });
      browser = await launchChromium();
    });
    after(async () => {
      await browser?.close();
      await server?.stop();
    });

    test('the page starts under it without a report, and what slips past the sanitizer stays inert', async () => {
      const { context, page, problems } = await startEditor(browser, server.origin, { path: '/header-only.html' });
      assert.deepEqual(
        { reports: await page.evaluate(() => window.__violations), problems },
        { reports: [], problems: [] },
      );
      assert.deepEqual(await slipPastTheSanitizer(page), INERT);
      await context.close();
    });
  });

  describe('the editor and its renderers under the policy', () => {
    const fence = (info, body) => `\`\`\`${info}\n${body}\n\`\`\``;
    const square =
      '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="teal"/></svg>';
    const PICTURE = `data:image/svg+xml;base64,${Buffer.from(square).toString('base64')}`;
    const documentWithEveryRenderer = [
      '# Every renderer',
      'Inline $x^2$ and a picture:',
      `![square](${PICTURE})`,
      fence('js', 'const answer = 42;'),
      '$$\n\\frac{a}{b}\n$$',
      fence('mermaid', 'graph TD\nA-->B'),
      fence(
        'mermaid',
        'sequenceDiagram\nparticipant Alice\nlink Alice: Docs @ https://example.org/docs\nAlice->>Alice: hi',
      ),
      fence(
        'echarts',
        JSON.stringify({ xAxis: { data: ['a', 'b'] }, yAxis: {}, series: [{ type: 'bar', data: [1, 2] }] }),
      ),
      fence('markmap', '# root\n## child'),
      fence('flowchart', 'st=>start: Start\ne=>end: End\nst->e'),
      fence('graphviz', 'digraph { a -> b }'),
      // SMILES before the music notation: the editor loads both under one script id, and the
      // one drawn second would find its library missing.
      fence('smiles', 'CCO'),
      fence('abc', 'X:1\nT:Tune\nK:C\nCDEF|'),
      fence('mindmap', '- root\n  - child'),
    ].join('\n\n');
    // Where each renderer's drawing appears once it has drawn.
    const DRAWN = [
      '.katex',
      '.language-mermaid svg',
      // A sequence diagram's actor links, shown without the inline handler that would toggle them.
      '.language-mermaid .actorPopupMenu a',
      '.language-echarts canvas',
      '.language-markmap svg',
      '.language-flowchart svg',
      '.language-graphviz svg',
      '.language-abc svg',
      '.language-smiles[data-processed="true"]',
      '.language-mindmap canvas',
      '#vditor-icon-copy',
    ];

    /** The drawings still missing after a while: the renderers load on demand, Graphviz slowly. */
    async function undrawn(page) {
      const deadline = Date.now() + 60000;
      for (;;) {
        const missing = await page.evaluate(
          (selectors) => selectors.filter((selector) => !document.querySelector(selector)),
          DRAWN,
        );
        if (missing.length === 0 || Date.now() > deadline) return missing;
        await page.waitForTimeout(500);
      }
    }

    for (const mode of ['wysiwyg', 'ir', 'sv']) {
      test(`in ${mode}, every renderer draws, the copy button and the image viewer work, and nothing is reported`, async () => {
        const { context, page, problems } = await startEditor(served.browser, served.server.origin, { mode });
        await page.evaluate((markdown) => {
          window.vditor.vditor.options.preview.delay = 0;
          window.vditor.setValue(markdown, true);
        }, documentWithEveryRenderer);
        assert.deepEqual(await undrawn(page), []);
        // The component's own inline handlers are the ones the policy allows by their hash.
        const copied = await page.evaluate(() => {
          const button = document.querySelector('#vditor .vditor-copy span');
          button.dispatchEvent(new MouseEvent('mouseover'));
          button.click();
          return button.getAttribute('aria-label');
        });
        // The split view's preview opens the viewer on a click, the editing modes on a double click.
        // A click on an image in ir mode unfolds its Markdown source above it a moment later,
        // which moves the image; the double click goes to it once it has moved.
        if (mode === 'ir') {
          await page.click('#vditor img[alt="square"]');
          await page.waitForSelector('#vditor .vditor-ir__node--expand img[alt="square"]');
        }
        if (mode === 'sv') await page.click('#vditor .vditor-preview img[alt="square"]');
        else await page.dblclick('#vditor img[alt="square"]');
        await page.waitForSelector('body > .vditor-img');
        await page.click('body > .vditor-img .vditor-img__img');
        await page.waitForSelector('body > .vditor-img', { state: 'detached' });
        assert.equal(copied, 'Copied');
        assert.deepEqual(
          { reports: await page.evaluate(() => window.__violations), problems },
          { reports: [], problems: [] },
        );
        await context.close();
      });
    }
  });
});
