// Measures the page's start-up in Debian's Chromium. Every run uses a fresh browser context,
// so nothing comes from the HTTP cache; the figures are medians and 90th percentiles of the
// runs, printed beside an empty page served the same way as the floor.

import { gzipSync } from 'node:zlib';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { distDir, launchChromium, serveDist } from '../../tests/e2e/browser/harness.mjs';

const RUNS = Number(process.env.QUILLORY_BENCH_RUNS || 15);
const EMPTY_PAGE = '<!DOCTYPE html><html><head><meta charset="utf-8"><title>empty</title></head><body></body></html>';

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
}

async function measure(browser, url, waitForEngine) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  if (waitForEngine) {
    await page.waitForFunction(() => performance.getEntriesByName('text-engine-ready').length > 0, null, {
      timeout: 30000,
    });
  }
  const figures = await page.evaluate(() => {
    const navigation = performance.getEntriesByType('navigation')[0];
    const entry = performance
      .getEntriesByType('resource')
      .find((resource) => resource.initiatorType === 'script' && /\/assets\/index-[^/]+\.js$/.test(resource.name));
    const ready = performance.getEntriesByName('text-engine-ready')[0];
    return {
      domReady: navigation.domContentLoadedEventStart,
      startupDone: navigation.domContentLoadedEventEnd,
      engineReady: ready ? ready.startTime : null,
      entryTransfer: entry ? entry.transferSize : null,
      entryDecoded: entry ? entry.decodedBodySize : null,
      entryName: entry ? new URL(entry.name).pathname : null,
    };
  });
  await context.close();
  return figures;
}

function row(label, page, floor) {
  return `| ${label.padEnd(40)} | ${String(page).padStart(16)} | ${String(floor).padStart(12)} |`;
}

const server = await serveDist({ extraFiles: { '/bench-empty.html': EMPTY_PAGE } });
const browser = await launchChromium();
try {
  // One warm-up run each so that the browser's own start is not counted.
  await measure(browser, `${server.origin}/index.html`, true);
  await measure(browser, `${server.origin}/bench-empty.html`, false);
  const pageRuns = [];
  const emptyRuns = [];
  for (let run = 0; run < RUNS; run += 1) {
    pageRuns.push(await measure(browser, `${server.origin}/index.html`, true));
    emptyRuns.push(await measure(browser, `${server.origin}/bench-empty.html`, false));
  }
  const stat = (runs, key) => {
    const values = runs.map((run) => run[key]).filter((value) => value !== null);
    return `${percentile(values, 0.5).toFixed(1)} / ${percentile(values, 0.9).toFixed(1)}`;
  };
  const gap = pageRuns.map((run) => ({ gap: run.engineReady - run.domReady }));
  const entry = pageRuns[0];
  const entryBytes = readFileSync(join(distDir, entry.entryName.replace(/^\//, '')));

  console.log(`web UI start-up in Chromium, ${RUNS} runs each, fresh context per run (median / p90)`);
  console.log(row('measure', 'Quillory page', 'empty page'));
  console.log(row('-'.repeat(40), '-'.repeat(16), '-'.repeat(12)));
  console.log(row('DOM-ready event (ms after navigation)', stat(pageRuns, 'domReady'), stat(emptyRuns, 'domReady')));
  console.log(row('start-up sequence done (ms)', stat(pageRuns, 'startupDone'), stat(emptyRuns, 'startupDone')));
  console.log(row('text engine ready (ms after navigation)', stat(pageRuns, 'engineReady'), '-'));
  console.log(row('engine ready after DOM-ready (ms)', stat(gap, 'gap'), 'goal < 150'));
  console.log(row('entry chunk transferred (bytes)', entry.entryTransfer, '-'));
  console.log(
    row(
      'entry chunk decoded / gzip -9 (bytes)',
      `${entry.entryDecoded} / ${gzipSync(entryBytes, { level: 9 }).length}`,
      '-',
    ),
  );
  console.log(`server: ${server.kind}; entry chunk ${entry.entryName}`);
} finally {
  await browser.close();
  await server.stop();
}
