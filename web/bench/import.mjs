// Import in Debian's Chromium: a 5 MB .docx (about 8 MB of text in 36,500 paragraphs, made here)
// beside a Markdown file of the same text. Measured from handing the file to the chooser to its
// document entering the library (read and converted), and to the success message, which follows
// opening the document. Medians and 90th percentiles over the runs.

import { docxFile } from '../../tests/e2e/lib/officeFiles.mjs';
import { launchChromium, loadSuiteHooks, serveDist } from '../../tests/e2e/browser/harness.mjs';

const RUNS = Number(process.env.QUILLORY_BENCH_RUNS || 5);
const PARAGRAPHS = 36_500;

/** Paragraphs of pseudo-random words, so that the archive does not shrink them away. */
function paragraphs() {
  let seed = 7;
  const next = () => {
    seed ^= seed << 13;
    seed ^= seed >>> 17;
    seed ^= seed << 5;
    return seed >>> 0;
  };
  const word = () => Array.from({ length: 3 + (next() % 8) }, () => String.fromCharCode(97 + (next() % 26))).join('');
  return Array.from({ length: PARAGRAPHS }, () => Array.from({ length: 30 }, word).join(' '));
}

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
}

async function importOnce(browser, origin, file) {
  const context = await browser.newContext();
  await loadSuiteHooks(context);
  const page = await context.newPage();
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(
    () => document.getElementById('loading')?.classList.contains('hidden') && window.suiteHooks,
  );
  await page.evaluate(() => void window.importFiles());
  await page.waitForSelector('#importChooseBtn');
  const chooser = page.waitForEvent('filechooser');
  await page.click('#importChooseBtn');
  await page.evaluate(() => {
    window.__importStarted = performance.now();
    window.suiteHooks.onLibraryChange((type) => {
      if (type === 'add') window.__importConverted ??= performance.now();
    });
  });
  await (await chooser).setFiles(file);
  await page.waitForSelector(
    '.toast-message.toast-success:has-text("成功导入"), .toast-message.toast-success:has-text("Successfully imported")',
  );
  const times = await page.evaluate(() => ({
    converted: window.__importConverted - window.__importStarted,
    done: performance.now() - window.__importStarted,
  }));
  await context.close();
  return times;
}

const text = paragraphs();
const docx = docxFile(text);
const markdown = Buffer.from(text.join('\n\n'));
const server = await serveDist();
const browser = await launchChromium();
try {
  const figures = {};
  for (const [label, file] of [
    ['docx', { name: 'big.docx', mimeType: 'application/octet-stream', buffer: docx }],
    ['md', { name: 'big.md', mimeType: 'text/markdown', buffer: markdown }],
  ]) {
    const runs = [];
    for (let run = 0; run < RUNS; run += 1) runs.push(await importOnce(browser, server.origin, file));
    const figure = (key) => {
      const times = runs.map((run) => run[key]);
      return `${percentile(times, 0.5).toFixed(0)} / ${percentile(times, 0.9).toFixed(0)}`;
    };
    figures[label] = { converted: figure('converted'), done: figure('done') };
  }
  console.log(`\nImport in Chromium (${RUNS} runs; milliseconds, median / 90th percentile)\n`);
  const row = (label, figure) => console.log(`${label.padEnd(56)} ${figure}`);
  row(`.docx of ${(docx.length / 1e6).toFixed(1)} MB: converted, in the library`, figures.docx.converted);
  row('  and opened (the success message)', figures.docx.done);
  row(`the same text as .md (${(markdown.length / 1e6).toFixed(1)} MB): in the library`, figures.md.converted);
  row('  and opened (the success message)', figures.md.done);
} finally {
  await browser.close();
  await server.stop();
}
