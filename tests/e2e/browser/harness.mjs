// Serves dist/ from the real service on loopback and drives Debian's Chromium through
// playwright-core.

import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startService } from '../lib/service.mjs';

const repoRoot = resolve(fileURLToPath(new URL('../../..', import.meta.url)));
export const distDir = process.env.QUILLORY_DIST_DIR || join(repoRoot, 'dist');

// The suites' own entry, built with the page but kept out of dist/ (web/suites/hooks.ts). It is
// served at the address it was built for, where its imports find the page's own chunks.
const SUITE_HOOKS_PATH = 'assets/suite-hooks.js';
const suiteHooksFile =
  process.env.QUILLORY_SUITE_HOOKS || join(repoRoot, 'build', 'web-suite', ...SUITE_HOOKS_PATH.split('/'));

const CHROMIUM_FLAGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
};

function staticServer(root, extraFiles, headers) {
  return createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (path in extraFiles) {
      response
        .writeHead(200, { ...headers, 'content-type': 'text/html; charset=utf-8', 'cache-control': 'no-store' })
        .end(extraFiles[path]);
      return;
    }
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (!file.startsWith(root + sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404, { 'content-type': 'text/plain' }).end('not found');
      return;
    }
    response.writeHead(200, {
      ...headers,
      'content-type': MIME_TYPES[extname(file)] ?? 'application/octet-stream',
      'cache-control': 'no-store',
    });
    createReadStream(file).pipe(response);
  });
}

/**
 * Serves dist/ as users get it: from the real service, with its own data folder and `serviceArgs`
 * added to its command line. Answers { origin, kind, stop() }. `extraFiles` (path → HTML) served
 * beside dist/ and `headers` sent with every file need a static server of this harness instead,
 * which has no API.
 */
export async function serveDist({ extraFiles = {}, headers = {}, serviceArgs = [] } = {}) {
  if (!existsSync(join(distDir, 'index.html')))
    throw new Error(`${distDir}/index.html is missing: build the web UI first`);
  if (Object.keys(extraFiles).length === 0 && Object.keys(headers).length === 0) {
    const service = await startService({ webRoot: distDir, limits: true, args: serviceArgs });
    return { origin: service.origin, kind: 'service', stop: () => service.stop() };
  }
  const server = staticServer(resolve(distDir), extraFiles, headers);
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    kind: 'static',
    stop: () => new Promise((done) => server.close(done)),
  };
}

/**
 * For a suite: serves dist/ and launches Chromium before its tests, stops both after them.
 * Answers an object whose `server` and `browser` are set once the suite has started.
 */
export function useServedPage(serveOptions) {
  const suite = { server: null, browser: null };
  before(async () => {
    suite.server = await serveDist(serveOptions);
    suite.browser = await launchChromium();
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.stop();
  });
  return suite;
}

export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.QUILLORY_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_FLAGS,
  });
}

/**
 * Makes every page of `context` load the suites' entry once its own modules have run, which
 * publishes `window.suiteHooks` in the top frame; `suiteHooksLoaded` waits for it.
 */
export async function loadSuiteHooks(context) {
  if (!existsSync(suiteHooksFile)) throw new Error(`${suiteHooksFile} is missing: build the web UI first (make build)`);
  await context.route(`**/${SUITE_HOOKS_PATH}`, (route) =>
    route.fulfill({ path: suiteHooksFile, contentType: MIME_TYPES['.js'], headers: { 'cache-control': 'no-store' } }),
  );
  await context.addInitScript((path) => {
    if (window.top !== window) return;
    // Module scripts have run when the document is parsed; a page that is not the web UI has
    // nothing to import it with, which is no fault of the page.
    document.addEventListener('DOMContentLoaded', () => {
      import(new URL(path, document.baseURI).href).catch(() => {});
    });
  }, SUITE_HOOKS_PATH);
}

export function suiteHooksLoaded(page) {
  return page.waitForFunction(() => !!window.suiteHooks);
}

/**
 * A fresh page in its own context. Uncaught errors and console errors are collected in
 * `problems` so that a test can assert the page ran cleanly. The page's offline worker is
 * bypassed unless `contextOptions` allow it (`serviceWorkers: 'allow'`): a worker answers the
 * page's requests before a page's own routes see them, and only the offline suite is about it.
 */
export async function openPage(
  browser,
  origin,
  { contextOptions = {}, path = '/index.html', initScript, beforeLoad } = {},
) {
  const context = await browser.newContext({ timezoneId: 'Asia/Shanghai', serviceWorkers: 'block', ...contextOptions });
  await loadSuiteHooks(context);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  if (initScript) await page.addInitScript(initScript);
  if (beforeLoad) await beforeLoad(page);
  await page.goto(origin + path);
  return { context, page, problems };
}
