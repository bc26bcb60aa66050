// Measures how fast the browser build shows its file tree without a network, beside the same
// page with one: a first load in a fresh context (no offline worker yet), then reloads of a page
// the offline worker controls, online and offline in turn. Medians and 90th percentiles.

import { launchChromium, serveDist } from '../../tests/e2e/browser/harness.mjs';

const RUNS = Number(process.env.QUILLORY_BENCH_RUNS || 7);

// Milliseconds from navigation until the file tree shows a document, recorded by the page.
const RECORD_TREE_SHOWN = () => {
  document.addEventListener('DOMContentLoaded', () => {
    const observer = new MutationObserver(() => {
      if (!document.querySelector('#fileList .jstree-node')) return;
      window.__treeShown = performance.now();
      observer.disconnect();
    });
    observer.observe(document.body, { childList: true, subtree: true });
  });
};

async function treeShown(page) {
  await page.waitForFunction(() => window.__treeShown !== undefined, null, { timeout: 60000 });
  return page.evaluate(() => window.__treeShown);
}

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
}

function row(label, values) {
  const figures = values.length ? `${percentile(values, 0.5).toFixed(1)} / ${percentile(values, 0.9).toFixed(1)}` : '-';
  return `| ${label.padEnd(44)} | ${figures.padStart(16)} |`;
}

async function firstLoad(browser, origin) {
  const context = await browser.newContext();
  await context.addInitScript(RECORD_TREE_SHOWN);
  const page = await context.newPage();
  await page.goto(`${origin}/index.html`);
  const shown = await treeShown(page);
  return { context, page, shown };
}

const server = await serveDist();
const browser = await launchChromium();
try {
  const first = [];
  for (let run = 0; run < RUNS; run += 1) {
    const { context, shown } = await firstLoad(browser, server.origin);
    first.push(shown);
    await context.close();
  }

  const { context, page } = await firstLoad(browser, server.origin);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 60000 });
  const online = [];
  const offline = [];
  // One warm-up reload each way, so that both sides start from a warm browser.
  for (let run = -1; run < RUNS; run += 1) {
    for (const [isOffline, figures] of [
      [false, online],
      [true, offline],
    ]) {
      await context.setOffline(isOffline);
      await page.reload();
      const shown = await treeShown(page);
      if (run >= 0) figures.push(shown);
    }
  }
  await context.close();

  console.log(`browser build: file tree shown (ms after navigation), ${RUNS} runs each (median / p90)`);
  console.log(`| ${'start'.padEnd(44)} | ${'median / p90'.padStart(16)} |`);
  console.log(`| ${'-'.repeat(44)} | ${'-'.repeat(16)} |`);
  console.log(row('first load, fresh context, no worker yet', first));
  console.log(row('reload, worker controls the page, online', online));
  console.log(row('reload, worker controls the page, offline', offline));
  console.log(`server: ${server.kind}`);
} finally {
  await browser.close();
  await server.stop();
}
