// The formula picker in Debian's Chromium: opening it on first use (its module loaded on
// demand) and on later use, and one keystroke in its search field over the whole catalogue (from
// the key press to the end of the input event, which includes redrawing the grid). The search
// alone, without the page, is measured by aids/formula/search.bench.ts.

import { launchChromium, serveDist } from '../../tests/e2e/browser/harness.mjs';

const RUNS = Number(process.env.QUILLORY_BENCH_RUNS || 9);
const QUERIES = ['xiaoyu', 'dagger', '积分', 'matrix', 'zzzz'];

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
}

const figure = (values) => `${percentile(values, 0.5).toFixed(2)} / ${percentile(values, 0.9).toFixed(2)}`;

/** Opens the picker and answers the time until its grid shows a cell, then closes it. */
const openAndClose = () =>
  new Promise((resolve) => {
    const began = performance.now();
    const shown = () => document.querySelector('#formulaGrid .formula-cell');
    const observer = new MutationObserver(() => {
      if (!shown()) return;
      observer.disconnect();
      const took = performance.now() - began;
      document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
      resolve(took);
    });
    observer.observe(document.body, { childList: true, subtree: true });
    window.showFormulaPicker();
  });

const server = await serveDist();
const browser = await launchChromium();
try {
  const context = await browser.newContext();
  const page = await context.newPage();
  const first = [];
  const later = [];
  for (let run = 0; run < RUNS; run += 1) {
    await page.goto(`${server.origin}/index.html`, { waitUntil: 'domcontentloaded', timeout: 120000 });
    await page.waitForFunction(() => window.vditorReady === true, null, { timeout: 60000 });
    first.push(await page.evaluate(openAndClose));
    later.push(await page.evaluate(openAndClose));
  }

  await page.evaluate(() => window.showFormulaPicker());
  await page.waitForSelector('#formulaGrid .formula-cell');
  await page.evaluate(() => {
    const field = document.querySelector('.formula-search');
    window.__keystrokes = [];
    let pressed = 0;
    field.addEventListener('keydown', () => (pressed = performance.now()), true);
    field.addEventListener('input', () => window.__keystrokes.push(performance.now() - pressed));
  });
  for (let run = 0; run < RUNS; run += 1) {
    for (const query of QUERIES) {
      await page.fill('.formula-search', '');
      await page.focus('.formula-search');
      await page.keyboard.type(query);
    }
  }
  const keystrokes = await page.evaluate(() => window.__keystrokes);
  await context.close();

  console.log(`\nFormula picker in Chromium (${RUNS} runs; milliseconds, median / 90th percentile)\n`);
  console.log(`| ${'measure'.padEnd(52)} | ${'ms'.padStart(14)} |`);
  console.log(`| ${'-'.repeat(52)} | ${'-'.repeat(14)} |`);
  console.log(`| ${'open the picker, first use (module loaded)'.padEnd(52)} | ${figure(first).padStart(14)} |`);
  console.log(`| ${'open the picker, later use'.padEnd(52)} | ${figure(later).padStart(14)} |`);
  console.log(
    `| ${`one search keystroke incl. grid (${keystrokes.length} keys)`.padEnd(52)} | ${figure(keystrokes).padStart(14)} |`,
  );
} finally {
  await browser.close();
  await server.stop();
}
