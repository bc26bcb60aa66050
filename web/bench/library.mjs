// The library at scale in Debian's Chromium: a generated library of 2,000 documents (about 5 MB)
// beside one of 10 documents, both holding the same 200 KB document and a 20 KB one. Measured:
// the start of the page up to the rendered file tree, rendering the file tree, opening the 200
// KB document in the editor, saving the edited 20 KB document on the device (reading the editor,
// then writing the changed entry only, which is also measured alone), and one keystroke in the
// editor (from the key press to the end of the input event, which includes the change hook). Medians and 90th percentiles over the runs.

import { launchChromium, loadSuiteHooks, serveDist } from '../../tests/e2e/browser/harness.mjs';

const RUNS = Number(process.env.QUILLORY_BENCH_RUNS || 9);
const KEYSTROKES = 30;

function paragraph(seed) {
  return `Paragraph ${seed}: the quick brown fox jumps over the lazy dog, **bold** and _italic_ words, a [link](https://example.org/${seed}).\n\n`;
}

/** A document of about `bytes` characters of ordinary Markdown. */
function documentText(title, bytes) {
  let text = `# ${title}\n\n`;
  for (let index = 0; text.length < bytes; index += 1)
    text += index % 12 === 0 ? `## Section ${index}\n\n` : paragraph(index);
  return text;
}

function library(count, bigText) {
  const now = 1_700_000_000_000;
  const files = [];
  const folders = Math.max(1, Math.floor(count / 50));
  for (let folder = 0; folder < folders && count > 10; folder += 1) {
    files.push({
      id: `f${folder}`,
      name: `folder ${folder}`,
      type: 'folder',
      content: '',
      lastModified: now,
      isSynced: false,
    });
  }
  for (let index = 0; index < count - 1; index += 1) {
    const name = count > 10 ? `folder ${index % folders}/note ${index}` : `note ${index}`;
    files.push({
      id: `d${index}`,
      name,
      type: 'file',
      content: documentText(name, 2100),
      lastModified: now - index * 1000,
      isSynced: false,
    });
  }
  files.push({ id: 'big', name: 'big document', type: 'file', content: bigText, lastModified: now, isSynced: false });
  files.push({
    id: 'edited',
    name: 'edited document',
    type: 'file',
    content: documentText('edited document', 20_000),
    lastModified: now,
    isSynced: false,
  });
  return files;
}

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
}

const libraryShown = () => window.vditorReady === true && document.querySelector('#fileList .jstree-node');

async function measureLibrary(browser, origin, files) {
  const context = await browser.newContext();
  await loadSuiteHooks(context);
  await context.addInitScript(() => {
    if (sessionStorage.getItem('__bench')) return;
    sessionStorage.setItem('__bench', '1');
    localStorage.setItem('vditor_language', 'en');
    localStorage.setItem('vditor_settings', JSON.stringify({ defaultFileOpening: 'fileList' }));
  });
  const page = await context.newPage();
  await page.goto(`${origin}/index.html`, { waitUntil: 'domcontentloaded', timeout: 120000 });
  await page.waitForFunction(() => window.vditorReady === true && window.suiteHooks, null, { timeout: 60000 });
  await page.evaluate(async (entries) => {
    window.suiteHooks.dispatch({ type: 'add', entries });
    if (!(await window.suiteHooks.libraryFlushed())) throw new Error('the library was not stored');
  }, files);

  const start = [];
  const render = [];
  const open = [];
  const save = [];
  const write = [];
  for (let run = 0; run < RUNS; run += 1) {
    const began = Date.now();
    await page.reload({ waitUntil: 'domcontentloaded', timeout: 120000 });
    await page.waitForFunction(libraryShown, null, { timeout: 60000, polling: 10 });
    start.push(Date.now() - began);
    const loaded = await page.evaluate(() => window.files.length);
    if (loaded < files.length) throw new Error(`library of ${files.length} entries started with ${loaded}`);
    render.push(
      await page.evaluate(async () => {
        const began = performance.now();
        await window.loadFiles();
        return performance.now() - began;
      }),
    );
    open.push(
      await page.evaluate(async () => {
        const began = performance.now();
        await window.openFile('big');
        return performance.now() - began;
      }),
    );
    save.push(
      await page.evaluate(async (run) => {
        await window.openFile('edited');
        window.vditor.insertValue(` edit ${run}`);
        const began = performance.now();
        await window.saveCurrentFile(false);
        return performance.now() - began;
      }, run),
    );
    write.push(
      await page.evaluate(async (run) => {
        const hooks = window.suiteHooks;
        const content = `${window.files.find((entry) => entry.id === 'edited').content} stored ${run}`;
        const began = performance.now();
        hooks.dispatch({ type: 'save', id: 'edited', content, at: Date.now() });
        await hooks.libraryFlushed();
        return performance.now() - began;
      }, run),
    );
  }
  await page.evaluate(() => window.openFile('big'));

  await page.evaluate(() => {
    const surface = document.querySelector('#vditor .vditor-wysiwyg pre.vditor-reset');
    window.__keystrokes = [];
    let pressed = 0;
    document.addEventListener(
      'keydown',
      () => {
        pressed = performance.now();
      },
      true,
    );
    surface.addEventListener('input', () => window.__keystrokes.push(performance.now() - pressed));
  });
  await page.evaluate(() => {
    const surface = document.querySelector('#vditor .vditor-wysiwyg pre.vditor-reset');
    surface.focus();
    const range = document.createRange();
    range.setStart(surface.firstElementChild ?? surface, 0);
    range.collapse(true);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
  });
  for (let key = 0; key < KEYSTROKES; key += 1) await page.keyboard.type('x');
  const keystrokes = await page.evaluate(() => window.__keystrokes);
  const storedBytes = JSON.stringify(files).length;
  await context.close();
  return { start, render, open, save, write, keystrokes, storedBytes };
}

function row(label, large, small) {
  return `| ${label.padEnd(44)} | ${String(large).padStart(18)} | ${String(small).padStart(16)} |`;
}

const figure = (values) => `${percentile(values, 0.5).toFixed(1)} / ${percentile(values, 0.9).toFixed(1)}`;

const server = await serveDist();
const browser = await launchChromium();
try {
  const bigText = documentText('big document', 200_000);
  const large = await measureLibrary(browser, server.origin, library(2000, bigText));
  const small = await measureLibrary(browser, server.origin, library(10, bigText));
  console.log(`\nLibrary in Chromium (${RUNS} runs; milliseconds, median / 90th percentile)\n`);
  console.log(row('', '2,000 documents', '10 documents'));
  console.log(row('-'.repeat(44), '-'.repeat(18), '-'.repeat(16)));
  console.log(row('stored library (MB)', (large.storedBytes / 1e6).toFixed(2), (small.storedBytes / 1e6).toFixed(2)));
  console.log(row('start of the page to the file tree', figure(large.start), figure(small.start)));
  console.log(row('render the file tree (goal < 300)', figure(large.render), figure(small.render)));
  console.log(row('open the 200 KB document (goal < 500)', figure(large.open), figure(small.open)));
  console.log(row('save the edited 20 KB document on the device', figure(large.save), figure(small.save)));
  console.log(row('  of which storing it (change to commit)', figure(large.write), figure(small.write)));
  console.log(
    row(`one keystroke incl. change hook (${KEYSTROKES} keys)`, figure(large.keystrokes), figure(small.keystrokes)),
  );
} finally {
  await browser.close();
  await server.stop();
}
