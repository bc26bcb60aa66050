// The browser build without a network, in a real Chromium against the real service: the offline
// worker keeps the page's files, so a page loaded once reopens and edits its library after a
// reload with the network gone, while the page itself and the service's answers come from the
// network whenever there is one.

import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { distDir, useServedPage } from './harness.mjs';
import { startPage, storedRecords } from './shellPage.mjs';

const suite = useServedPage();
const CACHE_NAME = 'md-editor-cache-stable-v1';
const SURFACE = '.vditor-wysiwyg pre.vditor-reset';

const doc = (id, name, content) => ({ id, name, type: 'file', content, lastModified: 1, isSynced: false });
const LIBRARY = [doc('d1', 'first', 'first text'), doc('d2', 'second', 'second text')];

/** A started page on LIBRARY, controlled by the offline worker (whose installation fetched the page's files). */
async function controlledPage() {
  const session = await startPage(suite.browser, suite.server.origin, {
    storage: { vditor_language: 'en', vditor_files: JSON.stringify(LIBRARY) },
    settings: { defaultFileOpening: 'firstFile' },
    contextOptions: { serviceWorkers: 'allow' },
  });
  await session.page.waitForFunction(() => !!navigator.serviceWorker.controller);
  return session;
}

/** The library as the file tree shows it and the editor's text, once both are there. */
async function shownLibrary(page) {
  await page.waitForFunction(
    () =>
      document.getElementById('loading')?.classList.contains('hidden') &&
      document.querySelectorAll('#fileList .jstree-node').length > 0 &&
      window.vditorReady === true &&
      !!window.currentFileId,
  );
  return page.evaluate(() => ({
    tree: [...document.querySelectorAll('#fileList li.jstree-node > a')]
      .map((anchor) => anchor.firstChild.nextSibling.textContent)
      .sort(),
    text: window.vditor.getValue(),
  }));
}

/** Types at the end of the open document and answers once the device keeps the text. */
async function typeAndKeep(page, typed) {
  await page.click(SURFACE);
  await page.keyboard.press('Control+End');
  await page.keyboard.type(typed);
  const id = await page.evaluate(() => window.currentFileId);
  // The auto-save follows a second after the last key; a busy machine may take longer.
  for (const deadline = Date.now() + 20000; Date.now() < deadline;) {
    const stored = (await storedRecords(page)).find((entry) => entry.id === id);
    if (stored?.content.includes(typed)) return stored.content;
    await page.waitForTimeout(100);
  }
  throw new Error(`"${typed}" never reached the device`);
}

/** What a fetch from the page answers, or "failed" when it did not get through. */
function fetchFromPage(page, address) {
  return page.evaluate(
    (url) =>
      fetch(url).then(
        async (response) => ({ status: response.status, body: await response.text() }),
        () => 'failed',
      ),
    address,
  );
}

describe('without a network', () => {
  test('a page loaded once reopens, shows and edits its library after a reload', async () => {
    const { context, page } = await controlledPage();
    const online = await page.evaluate(async () => {
      const response = await fetch('/index.html', { cache: 'no-store' });
      return response.headers.get('Content-Security-Policy');
    });
    assert.match(online, /script-src 'self'/);

    await context.setOffline(true);
    // The worker's own fetches fail too: a file of the page it never kept answers its stand-in,
    // and the service is out of reach.
    assert.deepEqual(await fetchFromPage(page, '/vditor/dist/js/flowchart.js'), {
      status: 408,
      body: 'Network error happened',
    });
    assert.equal(await fetchFromPage(page, '/api/files'), 'failed');

    const edited = await typeAndKeep(page, 'typed offline');
    await page.reload();
    const shown = await shownLibrary(page);
    assert.deepEqual(shown.tree, ['first', 'second']);
    assert.equal(shown.text.trim(), edited.trim());

    // Still editable, with the text engine's WebAssembly and a feature loaded on first use
    // from what the worker kept at its installation.
    assert.match(await typeAndKeep(page, 'and again'), /typed offline[\s\S]*and again/);
    assert.equal(await page.evaluate(() => window.ensureWasmTextEngineReady().then((answer) => answer.code)), 200);
    const lazyChunk = readdirSync(join(distDir, 'assets')).find((name) => name.startsWith('presentationMode-'));
    assert.ok(lazyChunk, 'the build has a feature loaded on first use');
    assert.equal(
      await page.evaluate((chunk) => import(`/assets/${chunk}`).then((module) => typeof module), lazyChunk),
      'object',
    );

    // The page came from the kept shell, with the headers the network gave it.
    const kept = await page.evaluate(async (name) => {
      const shell = await (await caches.open(name)).match('/index.html');
      return shell.headers.get('Content-Security-Policy');
    }, CACHE_NAME);
    assert.equal(kept, online);
    await context.close();
  });
});

describe('with a network', () => {
  test('the page itself and the API never come from the cache, even when it holds an answer', async () => {
    const { context, page } = await controlledPage();
    await page.evaluate(async (name) => {
      const cache = await caches.open(name);
      const stale = (body, type) => new Response(body, { headers: { 'Content-Type': type } });
      await cache.put('/index.html', stale('<!DOCTYPE html><title>stale shell</title>', 'text/html'));
      await cache.put('/', stale('<!DOCTYPE html><title>stale shell</title>', 'text/html'));
      await cache.put('/api/files', stale('{"code":200,"message":"stale answer","data":[]}', 'application/json'));
    }, CACHE_NAME);

    const api = await fetchFromPage(page, '/api/files');
    assert.notEqual(api, 'failed');
    assert.doesNotMatch(api.body, /stale answer/);
    for (const path of ['/index.html', '/']) {
      const response = await page.goto(suite.server.origin + path);
      assert.equal(response.status(), 200);
      assert.notEqual(await page.title(), 'stale shell', path);
    }
    await context.close();
  });

  test('CLEAR_CACHE_STORAGE empties every cache and answers its acknowledgement', async () => {
    const { context, page } = await controlledPage();
    const answer = await page.evaluate(async () => {
      await caches.open('another-cache');
      const before = await caches.keys();
      const channel = new MessageChannel();
      const reply = new Promise((resolve) => {
        channel.port1.onmessage = (event) => resolve(event.data);
      });
      navigator.serviceWorker.controller.postMessage({ type: 'CLEAR_CACHE_STORAGE' }, [channel.port2]);
      return { before: before.sort(), reply: await reply, after: await caches.keys() };
    });
    assert.deepEqual(answer, {
      before: ['another-cache', CACHE_NAME],
      reply: { type: 'CLEAR_CACHE_ACK', ok: true },
      after: [],
    });
    await context.close();
  });
});

describe('as an installable application', () => {
  test('the service serves the worker and the manifest with their types, and Chromium reads the manifest', async () => {
    const { origin } = suite.server;
    const worker = await fetch(`${origin}/sw.js`);
    assert.equal(worker.status, 200);
    assert.match(worker.headers.get('content-type'), /^text\/javascript/);
    assert.match(await worker.text(), /md-editor-cache/);
    const manifest = await fetch(`${origin}/manifest.webmanifest`);
    assert.match(manifest.headers.get('content-type'), /^application\/manifest\+json/);

    const { context, page } = await controlledPage();
    const cdp = await context.newCDPSession(page);
    const { url, errors, data } = await cdp.send('Page.getAppManifest');
    assert.equal(url, `${origin}/manifest.webmanifest`);
    assert.deepEqual(errors, []);
    const read = JSON.parse(data);
    assert.deepEqual(
      [read.name, read.short_name, read.start_url, read.scope, read.display, read.orientation],
      ['Quillory', 'Quillory', '/', '/', 'standalone', 'portrait'],
    );
    assert.deepEqual(read.icons, [{ src: '/icon.png', sizes: '192x192', type: 'image/png' }]);

    const icon = readFileSync(join(distDir, 'icon.png'));
    assert.deepEqual([icon.readUInt32BE(16), icon.readUInt32BE(20)], [192, 192]);
    const served = await fetch(`${origin}/icon.png`);
    assert.equal(served.headers.get('content-type'), 'image/png');
    await context.close();
  });
});
