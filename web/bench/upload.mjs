// An upload of a 50 MB file through the page in Debian's Chromium to the real service on
// loopback: the page's whole path (form, request with progress events, the service's answer,
// the link built), as MB/s. Medians over the runs.

import { launchChromium, serveDist } from '../../tests/e2e/browser/harness.mjs';
import { loggedInStorage, registerUser } from '../../tests/e2e/lib/users.mjs';

const RUNS = Number(process.env.QUILLORY_BENCH_RUNS || 5);
const FILE_BYTES = 50 * 1024 * 1024;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await serveDist({
  serviceArgs: ['--upload-file-bytes', String(FILE_BYTES * 2), '--upload-quota', String(FILE_BYTES * (RUNS + 2))],
});
const browser = await launchChromium();
try {
  const user = await registerUser(server.origin, { prefix: 'bench' });
  const context = await browser.newContext();
  await context.addInitScript(
    (storage) => {
      if (sessionStorage.getItem('__bench')) return;
      sessionStorage.setItem('__bench', '1');
      for (const [key, value] of Object.entries(storage)) localStorage.setItem(key, value);
    },
    { ...loggedInStorage(user), vditor_settings: JSON.stringify({ storageLocation: 'cloud' }) },
  );
  const page = await context.newPage();
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => typeof window.uploadFiles === 'function' && window.vditorReady === true, null, {
    timeout: 60000,
  });
  const seconds = [];
  for (let run = 0; run < RUNS; run += 1) {
    const elapsed = await page.evaluate(async (bytes) => {
      const file = new File([new Uint8Array(bytes).fill(7)], 'large.bin', { type: 'application/octet-stream' });
      const start = performance.now();
      const links = await window.uploadFiles([file], false);
      if (!links.includes('/uploads/')) throw new Error(`the upload answered ${links}`);
      return (performance.now() - start) / 1000;
    }, FILE_BYTES);
    seconds.push(elapsed);
  }
  const rate = FILE_BYTES / 1024 / 1024 / median(seconds);
  console.log(
    `upload of 50 MB through the page: median ${median(seconds).toFixed(2)} s, ${rate.toFixed(1)} MB/s (${RUNS} runs)`,
  );
  await context.close();
} finally {
  await browser.close();
  await server.stop();
}
