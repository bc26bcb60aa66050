// Serves dist/ on a free loopback port and drives Debian's Chromium through playwright-core.
// When the service binary has been built, the page is served by it (as users get it);
// otherwise by a small static server of this harness.

import { spawn } from 'node:child_process';
import { createReadStream, existsSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const repoRoot = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const distDir = process.env.QUILLORY_DIST_DIR || join(repoRoot, 'dist');
const serviceBinary = process.env.QUILLORY_SERVER_BINARY || join(repoRoot, 'build', 'bin', 'quillory-server');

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
      response.writeHead(200, { ...headers, 'content-type': 'text/html; charset=utf-8', 'cache-control': 'no-store' }).end(extraFiles[path]);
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

async function waitForPage(origin, child) {
  const deadline = Date.now() + 30000;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`quillory-server exited with ${child.exitCode}`);
    try {
      if ((await fetch(`${origin}/index.html`)).ok) return;
    } catch {
      // Not listening yet.
    }
    await new Promise((done) => setTimeout(done, 100));
  }
  throw new Error('quillory-server did not start within 30 s');
}

function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

/**
 * Starts serving dist/; answers { origin, kind, stop() }. `extraFiles` (path → HTML) are served
 * beside it and `headers` are sent with every file of it, which only the harness's own static
 * server can do.
 */
export async function serveDist({ extraFiles = {}, headers = {} } = {}) {
  if (!existsSync(join(distDir, 'index.html'))) throw new Error(`${distDir}/index.html is missing: build the web UI first`);
  const wantsExtras = Object.keys(extraFiles).length > 0 || Object.keys(headers).length > 0;
  if (existsSync(serviceBinary) && !wantsExtras && process.env.QUILLORY_E2E_STATIC !== '1') {
    const port = await freePort();
    const dataDir = mkdtempSync(join(tmpdir(), 'quillory-web-e2e-'));
    const child = spawn(
      serviceBinary,
      ['--host', '127.0.0.1', '--port', String(port), '--data-dir', dataDir, '--web-root', distDir],
      { stdio: ['ignore', 'ignore', 'pipe'] },
    );
    // The service logs every request; only the last lines matter, and only if it fails to start.
    let logTail = '';
    child.stderr.on('data', (chunk) => {
      logTail = (logTail + chunk).slice(-4000);
    });
    const origin = `http://127.0.0.1:${port}`;
    try {
      await waitForPage(origin, child);
    } catch (error) {
      child.kill('SIGTERM');
      rmSync(dataDir, { recursive: true, force: true });
      throw new Error(`${error.message}\n${logTail}`, { cause: error });
    }
    return {
      origin,
      kind: 'service',
      async stop() {
        if (child.exitCode === null) {
          const exited = new Promise((done) => child.once('exit', done));
          child.kill('SIGTERM');
          await exited;
        }
        rmSync(dataDir, { recursive: true, force: true });
      },
    };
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
 * A fresh page in its own context. Uncaught errors and console errors are collected in
 * `problems` so that a test can assert the page ran cleanly.
 */
export async function openPage(browser, origin, { contextOptions = {}, path = '/index.html', initScript, beforeLoad } = {}) {
  const context = await browser.newContext({ timezoneId: 'Asia/Shanghai', ...contextOptions });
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
