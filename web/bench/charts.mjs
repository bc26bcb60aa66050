// Measures the chart picker in Debian's Chromium: opening it the first time (its module and
// nothing else loads) and later, and one ECharts chart drawn to a PNG data address, beside the
// machine's floor for that (a blank canvas of the same size encoded as PNG).

import { launchChromium, serveDist } from '../../tests/e2e/browser/harness.mjs';

const RUNS = Number(process.env.QUILLORY_BENCH_RUNS || 15);

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
}

const stat = (values) => `${percentile(values, 0.5).toFixed(1)} / ${percentile(values, 0.9).toFixed(1)}`;
const row = (label, value, reference) =>
  `| ${label.padEnd(44)} | ${String(value).padStart(14)} | ${String(reference).padStart(18)} |`;

/** Milliseconds from the call to the picker's first cell, in a page that has started. */
function openPicker() {
  return new Promise((resolve) => {
    const start = performance.now();
    const observer = new MutationObserver(() => {
      if (!document.querySelector('.chart-picker-modal .chart-cell')) return;
      observer.disconnect();
      resolve(performance.now() - start);
    });
    observer.observe(document.body, { childList: true, subtree: true });
    window.showChartPicker();
  });
}

function closePicker() {
  document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
}

const server = await serveDist();
const browser = await launchChromium();
try {
  const first = [];
  const later = [];
  for (let run = 0; run < RUNS; run += 1) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`${server.origin}/index.html`);
    await page.waitForFunction(() => window.vditorReady === true);
    first.push(await page.evaluate(openPicker));
    await page.evaluate(closePicker);
    later.push(await page.evaluate(openPicker));
    await context.close();
  }

  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => window.vditorReady === true);
  await page.evaluate(() => new Promise((resolve) => window.EChartsLoader.load(resolve)));
  const timings = await page.evaluate((runs) => {
    const template = window.echartsTemplates.find((entry) => entry.type === 'echarts-bar');
    const values = Object.fromEntries(template.dataConfig.fields.map((field) => [field.name, field.defaultValue]));
    const option = { ...template.generateOption(values), animation: false };
    const stage = document.createElement('div');
    stage.style.cssText = 'position: fixed; left: -10000px; width: 600px; height: 400px;';
    document.body.append(stage);
    const chart = [];
    const blank = [];
    for (let run = 0; run < runs; run += 1) {
      let start = performance.now();
      const instance = window.echarts.init(stage);
      instance.setOption(option, true);
      const image = instance.getDataURL({ type: 'png', pixelRatio: 2, backgroundColor: '#fff' });
      instance.dispose();
      chart.push(performance.now() - start);
      if (!image.startsWith('data:image/png')) throw new Error('no PNG');
      start = performance.now();
      const canvas = document.createElement('canvas');
      canvas.width = 1200;
      canvas.height = 800;
      const paint = canvas.getContext('2d');
      paint.fillStyle = '#fff';
      paint.fillRect(0, 0, 1200, 800);
      canvas.toDataURL('image/png');
      blank.push(performance.now() - start);
    }
    return { chart, blank };
  }, RUNS);
  await context.close();

  console.log(`chart picker in Chromium, ${RUNS} runs each (median / p90, ms)`);
  console.log(row('measure', 'Quillory', 'reference'));
  console.log(row('-'.repeat(44), '-'.repeat(14), '-'.repeat(18)));
  console.log(row('picker open, first use (module loads)', stat(first), '-'));
  console.log(row('picker open, later use', stat(later), '-'));
  console.log(row('bar chart 600x400 to PNG (pixel ratio 2)', stat(timings.chart), `${stat(timings.blank)} blank`));
} finally {
  await browser.close();
  await server.stop();
}
