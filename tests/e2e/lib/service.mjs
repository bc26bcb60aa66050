// Starts the real quillory-server on a loopback port it picks itself (it reports the port once it
// listens, so no other process can take it in between), with its own data folder, and talks to it
// the way the web UI does. The server's and the browser suites share it.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { callApi, logIn } from './users.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
// CMake passes the binary it built; the fallback serves a suite run by hand after `make build`.
const binary = process.env.QUILLORY_SERVER_BIN ?? path.resolve(here, '../../../build/bin/quillory-server');

const startupTimeoutMs = 30000;

export async function makeDataDir() {
  return mkdtemp(path.join(tmpdir(), 'quillory-service-test-'));
}

export async function removeDataDir(dir) {
  await rm(dir, { recursive: true, force: true });
}

// Options: args (extra flags), dataDir (reuse one, e.g. after a restart), limits (true keeps the
// default rate limits; by default they are off so tests do not trip over them), webRoot (a built
// web UI the service then serves beside its API).
export async function startService({ args = [], dataDir, limits = false, webRoot } = {}) {
  // A suite that cannot start the service fails: a skipped check would pass without having run.
  if (!existsSync(binary)) throw new Error(`${binary} is missing: build the service first (make build)`);
  const ownsDataDir = !dataDir;
  const dir = dataDir ?? (await makeDataDir());
  const rateArgs = limits ? [] : ['--guest-rate', '0', '--user-rate', '0'];
  const webArgs = webRoot ? ['--web-root', webRoot] : [];
  const child = spawn(
    binary,
    ['--host', '127.0.0.1', '--port', '0', '--data-dir', dir, ...rateArgs, ...webArgs, ...args],
    { stdio: ['ignore', 'ignore', 'pipe'] },
  );
  let log = '';
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`service did not start:\n${log}`)), startupTimeoutMs);
    child.stderr.on('data', (chunk) => {
      log += chunk;
      const match = /listening on http:\/\/127\.0\.0\.1:(\d+)/.exec(log);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`service exited with ${code} before listening:\n${log}`));
    });
  });
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));

  const service = {
    pid: child.pid,
    port,
    dataDir: dir,
    origin: `http://127.0.0.1:${port}`,
    api: `http://127.0.0.1:${port}/api`,
    log: () => log,
    exited,
    // Ends the process with SIGTERM (or the given signal) and waits for it.
    async stop(signal = 'SIGTERM') {
      if (child.exitCode === null && child.signalCode === null) child.kill(signal);
      const result = await exited;
      if (ownsDataDir) await removeDataDir(dir);
      return result;
    },
    // Parsed {status, body, headers} of a JSON POST; `token` goes into the Authorization header.
    async post(endpoint, body, { token, raw, headers = {} } = {}) {
      const response = await fetch(`${service.api}${endpoint}`, {
        method: 'POST',
        headers: {
          'Content-Type': 'application/json',
          ...(token !== undefined ? { Authorization: `Bearer ${token}` } : {}),
          ...headers,
        },
        body: raw ?? JSON.stringify(body),
      });
      return answer(response);
    },
    async get(endpoint, query = {}, { token } = {}) {
      const url = `${service.api}${endpoint}?${new URLSearchParams(query)}`;
      const response = await fetch(url, {
        headers: token !== undefined ? { Authorization: `Bearer ${token}` } : {},
      });
      return answer(response);
    },
    // Registers the user (unless the name is taken already) and logs in; answers the token.
    async login(username, password = 'secret1') {
      await callApi(service.origin, '/auth/register', { body: { username, password } });
      return (await logIn(service.origin, username, password)).token;
    },
    // Sends raw bytes and answers the raw response text (for requests fetch refuses to make).
    rawRequest(text) {
      return new Promise((resolve, reject) => {
        const socket = net.connect(port, '127.0.0.1', () => socket.end(text));
        let received = '';
        socket.on('data', (chunk) => (received += chunk));
        socket.on('end', () => resolve(received));
        socket.on('error', reject);
      });
    },
  };
  return service;
}

async function answer(response) {
  const text = await response.text();
  let body;
  try {
    body = JSON.parse(text);
  } catch {
    body = text;
  }
  return { status: response.status, body, headers: response.headers };
}

// Polls until `condition` resolves truthy; fails after `timeoutMs`.
export async function waitFor(condition, timeoutMs = 30000, what = 'condition') {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
