// Starts the desktop program under WebKitWebDriver and hands back a W3C WebDriver session on its
// real window. Each session runs with its own temporary HOME and XDG folders, so the user's data
// is never touched; pass the same `home` again to start the program on the data of an earlier run.
//
//   const session = await startDesktopSession({ args: ["/tmp/a.md"] });
//   const answer = await session.invoke("read_local_file", { filePath: "/tmp/a.md" });
//   await session.close();
//
// Needs a display (run under xvfb-run) and /usr/bin/WebKitWebDriver.

import { spawn } from 'node:child_process';
import { chmod, mkdtemp, mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as delay } from 'node:timers/promises';
import { Capabilities, WebDriver } from 'selenium-webdriver';
import { Executor, HttpClient } from 'selenium-webdriver/http/index.js';
import { awaitExit, descendantsOf } from './process-tree.mjs';

export { isRunning } from './process-tree.mjs';

const repositoryRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

// The program with the web UI packed in, and its twin that serves the host's test fixture site.
export const desktopBinary = process.env.QUILLORY_DESKTOP_BINARY ?? path.join(repositoryRoot, 'build/bin/quillory');
export const fixtureSiteBinary =
  process.env.QUILLORY_FIXTURE_SITE_BINARY ?? path.join(repositoryRoot, 'build/host/quillory-fixture-site');

const webDriverExecutable = process.env.QUILLORY_WEBDRIVER ?? '/usr/bin/WebKitWebDriver';
const startupTimeoutMs = 60_000;

// A temporary home with the XDG folders inside it; `folders.config` holds the program's settings
// folder parent, `folders.data` its local data parent.
export async function createTemporaryHome() {
  const root = await mkdtemp(path.join(os.tmpdir(), 'quillory-e2e-'));
  const folders = {
    root,
    config: path.join(root, 'config'),
    data: path.join(root, 'data'),
    cache: path.join(root, 'cache'),
    runtime: path.join(root, 'runtime'),
  };
  for (const folder of [folders.config, folders.data, folders.cache, folders.runtime]) {
    await mkdir(folder, { recursive: true, mode: 0o700 });
  }
  return folders;
}

// Files and folders the user chose in an earlier run (the program keeps such grants in its
// settings folder); the file commands act on them and on the program's own data folder only.
export async function grantPaths(home, paths) {
  const folder = path.join(home.config, 'app.quillory.md');
  await mkdir(folder, { recursive: true });
  await writeFile(path.join(folder, 'file-grants.json'), JSON.stringify({ grantedPaths: paths }));
}

// The desktop's default browser and mail client for this home only: a script that adds each URL
// it is handed as a line to a file. Answers a function that reads the URLs handed over so far.
export async function installTestBrowser(home, schemes = ['http', 'https', 'mailto']) {
  const marker = path.join(home.root, 'opened-urls');
  const browser = path.join(home.root, 'test-browser');
  await writeFile(browser, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${marker}'\n`);
  await chmod(browser, 0o755);
  await mkdir(path.join(home.data, 'applications'), { recursive: true });
  const handlers = schemes.map((scheme) => `x-scheme-handler/${scheme}`);
  await writeFile(
    path.join(home.data, 'applications', 'quillory-test-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Test browser\nExec=${browser} %u\n` +
      `MimeType=${handlers.join(';')};\nNoDisplay=true\n`,
  );
  await writeFile(
    path.join(home.config, 'mimeapps.list'),
    `[Default Applications]\n${handlers.map((handler) => `${handler}=quillory-test-browser.desktop\n`).join('')}`,
  );
  return async () => (await readFile(marker, 'utf8').catch(() => '')).split('\n').filter(Boolean);
}

export function homeEnvironment(home) {
  return {
    HOME: home.root,
    XDG_CONFIG_HOME: home.config,
    XDG_DATA_HOME: home.data,
    XDG_CACHE_HOME: home.cache,
    XDG_RUNTIME_DIR: home.runtime,
    // GTK keeps its dialogs' settings in memory instead of asking for a session bus.
    GSETTINGS_BACKEND: 'memory',
  };
}

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

async function waitUntilReady(url, driverProcess) {
  const deadline = Date.now() + startupTimeoutMs;
  while (Date.now() < deadline) {
    if (driverProcess.exitCode !== null) {
      throw new Error(`WebKitWebDriver exited with ${driverProcess.exitCode}`);
    }
    try {
      const response = await fetch(`${url}/status`);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    await delay(50);
  }
  throw new Error('WebKitWebDriver did not start');
}

async function stopProcess(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGTERM');
  const stopped = await Promise.race([exited.then(() => true), delay(10_000).then(() => false)]);
  if (!stopped) {
    child.kill('SIGKILL');
    await exited;
  }
}

// Starts the program (binary, with args after --automation) and waits until its page has loaded
// with the host's script interface (or, with hostInterface false, until any page has loaded).
export async function startDesktopSession({
  binary = desktopBinary,
  args = [],
  home,
  env = {},
  hostInterface = true,
} = {}) {
  const ownHome = home === undefined;
  const folders = home ?? (await createTemporaryHome());
  const port = await freePort();
  const driverProcess = spawn(webDriverExecutable, [`--port=${port}`], {
    env: { ...process.env, ...homeEnvironment(folders), ...env },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  // The program writes its diagnostics to the standard error it shares with the driver; they are
  // passed on and kept, so that a test can wait for what the program reports.
  let errorOutput = '';
  const outputWaiters = new Set();
  driverProcess.stderr.setEncoding('utf8');
  driverProcess.stderr.on('data', (chunk) => {
    process.stderr.write(chunk);
    errorOutput += chunk;
    for (const waiter of outputWaiters) waiter();
  });
  const url = `http://127.0.0.1:${port}`;
  let driver;
  try {
    await waitUntilReady(url, driverProcess);
    // No browserName: WebKitWebDriver matches it against the browser it starts, which reports
    // the program's own name only once it runs.
    driver = await WebDriver.createSession(
      new Executor(new HttpClient(url)),
      new Capabilities({ 'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] } }),
    );
    await driver.manage().setTimeouts({ script: startupTimeoutMs, pageLoad: startupTimeoutMs });
    await waitForPage(driver, hostInterface);
  } catch (error) {
    if (driver) await driver.quit().catch(() => {});
    await stopProcess(driverProcess);
    if (ownHome) await rm(folders.root, { recursive: true, force: true });
    throw error;
  }

  return {
    driver,
    home: folders,
    // Calls the host's invoke from page script; answers { ok: true, value } or { ok: false, error }.
    invoke: (command, args) => invokeFromPage(driver, command, args),
    // Runs an async function body in the page: `return await ...` inside it. Answers
    // { ok: true, value } or { ok: false, error }.
    run: (body, ...values) => runInPage(driver, body, ...values),
    // The same, answering the value; an error thrown in the page is thrown here, with its message.
    async evaluate(body, ...values) {
      const answer = await runInPage(driver, body, ...values);
      if (!answer.ok) throw new Error(`in the page: ${answer.error}`);
      return answer.value;
    },
    // Resolves once the program has written the text to its standard error.
    waitForErrorOutput(text) {
      return new Promise((resolve) => {
        const check = () => {
          if (!errorOutput.includes(text)) return;
          outputWaiters.delete(check);
          resolve();
        };
        outputWaiters.add(check);
        check();
      });
    },
    // The program and the engine's processes, for measurements.
    processes: () => descendantsOf(driverProcess.pid),
    // Ends the session, which closes the window; waits until the program and every process it
    // started have ended, so that a next session on the same home finds its data written.
    async close({ keepHome = !ownHome } = {}) {
      const started = await descendantsOf(driverProcess.pid);
      await driver.quit().catch(() => {});
      await awaitExit(started);
      await stopProcess(driverProcess);
      if (!keepHome) await rm(folders.root, { recursive: true, force: true });
    },
  };
}

async function waitForPage(driver, hostInterface) {
  const loaded = "document.readyState === 'complete'";
  await driver.wait(
    () => driver.executeScript(`return ${loaded}${hostInterface ? ' && !!window.__QUILLORY__' : ''};`),
    startupTimeoutMs,
    hostInterface ? 'the application page did not load with the host interface' : 'no page loaded',
  );
}

export function runInPage(driver, body, ...values) {
  return driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const values = Array.prototype.slice.call(arguments, 0, -1);
     (async (...values) => { ${body} })(...values).then(
       (value) => done({ ok: true, value: value === undefined ? null : value }),
       (error) => done({ ok: false, error: String(error && error.message !== undefined ? error.message : error) }));`,
    ...values,
  );
}

export function invokeFromPage(driver, command, args) {
  return runInPage(driver, 'return await window.__QUILLORY__.invoke(values[0], values[1]);', command, args);
}

// The X helper (x11-input.c) that answers native dialogs, sends the window manager's close and
// reads the window's theme variant.
export const x11Input =
  process.env.QUILLORY_X11_INPUT ?? path.join(repositoryRoot, 'build/tests/e2e/desktop/quillory-e2e-x11-input');

// Resolves with what the helper printed.
export function runX11Input(...args) {
  return new Promise((resolve, reject) => {
    const child = spawn(x11Input, args, { stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (chunk) => {
      output += chunk;
    });
    child.once('error', reject);
    child.once('close', (code) =>
      code === 0 ? resolve(output) : reject(new Error(`x11-input ${args.join(' ')} exited with ${code}`)),
    );
  });
}
