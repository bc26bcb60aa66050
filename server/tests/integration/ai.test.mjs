// The /ai endpoints against a stand-in chat-completions server on loopback: the prompts it gets,
// the answers that come back, each way an upstream fails, limits, and the key staying secret.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startChatUpstream } from '../../../tests/e2e/lib/chat-upstream.mjs';
import { startService } from '../../../tests/e2e/lib/service.mjs';

const KEY = 'sk-stand-in-7f3a9c1e5b';
const NOT_CONFIGURED = 'AI is not configured on this service';

// Every endpoint with a body the page sends and words its prompt must carry to the model.
const ENDPOINTS = [
  [
    '/ai/generate',
    { prompt: '请为我生成一篇文章大纲。主题：茶', content: '', timestamp: '2026-01-01T00:00:00Z' },
    ['文章大纲', '茶'],
  ],
  [
    '/ai/generate',
    { prompt: 'Make it formal', content: 'hey folks, meeting at 3' },
    ['Make it formal', 'meeting at 3'],
  ],
  [
    '/ai/layout',
    { content: '# Report\nsome text', style: 'academic', requirements: 'center headings' },
    ['# Report', 'academic paper', 'center headings'],
  ],
  [
    '/ai/chart',
    { description: 'sales by quarter', chartType: 'mermaid', language: 'en' },
    ['sales by quarter', 'mermaid', 'English'],
  ],
  ['/ai/emoji', { keyword: '开心', language: 'zh' }, ['开心', 'emoji | English name | Chinese name']],
  ['/ai/formula', { keyword: 'quadratic', language: 'en' }, ['quadratic', 'display | latex']],
  ['/ai/markdown', { keyword: 'todo list', language: 'en' }, ['todo list', 'JSON array']],
];

async function keyFile(dir) {
  const file = path.join(dir, 'ai-key');
  await writeFile(file, `${KEY}\n`, { mode: 0o600 });
  return file;
}

function aiArgs(baseUrl, file, extra = []) {
  return ['--ai-base-url', baseUrl, '--ai-model', 'stand-in-model', '--ai-key-file', file, ...extra];
}

// A loopback port nobody listens on.
async function closedPort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

const promptOf = (request) => request.body.messages.map((message) => message.content).join('\n');

describe('AI gateway with an upstream', () => {
  let upstream;
  let service;
  let keyDir;
  let token;
  const answers = [];
  const ask = async (endpoint, body, options) => {
    const answer = await service.post(endpoint, body, options ?? { token });
    answers.push(JSON.stringify(answer.body) + JSON.stringify([...answer.headers]));
    return answer;
  };

  before(async () => {
    upstream = await startChatUpstream();
    keyDir = await mkdtemp(path.join(tmpdir(), 'quillory-ai-key-'));
    service = await startService({
      args: aiArgs(upstream.baseUrl, await keyFile(keyDir), [
        '--ai-max-input',
        '5000',
        '--ai-user-rate',
        '0',
        '--ai-guest-rate',
        '1000',
      ]),
    });
    token = await service.login('aiuser');
  });
  after(async () => {
    await service.stop();
    await upstream.stop();
    await rm(keyDir, { recursive: true, force: true });
  });

  it('sends each request to the model and answers the completion as data', async () => {
    for (const [endpoint, body, words] of ENDPOINTS) {
      upstream.play({ content: `  canned for ${endpoint}\n` });
      const before = upstream.received.length;
      const answer = await ask(endpoint, body);
      assert.equal(answer.status, 200, `${endpoint}: ${JSON.stringify(answer.body)}`);
      assert.deepEqual(
        { code: answer.body.code, data: answer.body.data },
        { code: 200, data: `canned for ${endpoint}` },
      );
      assert.equal(upstream.received.length, before + 1);
      const sent = upstream.received.at(-1);
      assert.equal(sent.path, '/v1/chat/completions');
      assert.equal(sent.headers.authorization, `Bearer ${KEY}`);
      assert.equal(sent.body.model, 'stand-in-model');
      assert.deepEqual(
        sent.body.messages.map((message) => message.role),
        ['system', 'user'],
      );
      for (const word of words) assert.ok(promptOf(sent).includes(word), `${endpoint} prompt lacks ${word}`);
    }
  });

  it('hands markup in a request to the model as text and its answer back untouched', async () => {
    const hostile = '<script>alert(1)</script><img src=x onerror=alert(2)>';
    upstream.play({ content: `x² | x^2\n${hostile}` });
    const answer = await ask('/ai/formula', { keyword: hostile, language: 'zh' });
    assert.equal(answer.body.data, `x² | x^2\n${hostile}`);
    assert.match(answer.headers.get('content-type'), /^application\/json/);
    assert.ok(promptOf(upstream.received.at(-1)).includes(hostile));
  });

  it('unwraps a fenced JSON array of snippets and drops a reasoning block', async () => {
    const snippets = [{ name: 'Table', markdown: '| a | b |\n|---|---|' }];
    upstream.play({ content: '```json\n' + JSON.stringify(snippets, null, 2) + '\n```' });
    assert.deepEqual(JSON.parse((await ask('/ai/markdown', { keyword: 'table' })).body.data), snippets);
    upstream.play({ content: '<think>the user wants a chart</think>\n```mermaid\npie\n```' });
    assert.equal(
      (await ask('/ai/chart', { description: 'pie', chartType: 'mermaid' })).body.data,
      '```mermaid\npie\n```',
    );
  });

  it('serves a guest, and a user name in place of a token, under the guest rules', async () => {
    upstream.play({ content: 'for a guest' });
    for (const headers of [{}, { Authorization: 'Bearer aiuser' }, { Authorization: 'Bearer ' }]) {
      const answer = await ask('/ai/emoji', { keyword: 'cat' }, { headers });
      assert.equal(answer.body.data, 'for a guest');
    }
  });

  it('refuses bad requests with a clear message without asking the model', async () => {
    const cases = [
      ['/ai/formula', { keyword: 'x'.repeat(5000) }, 413, /'keyword' is too long for AI: at most 200/],
      ['/ai/formula', { keyword: '   ' }, 400, /'keyword' must not be empty/],
      ['/ai/emoji', { language: 'en' }, 400, /Missing field 'keyword'/],
      ['/ai/emoji', { keyword: 'cat', language: 'fr' }, 400, /'language' must be en or zh/],
      ['/ai/markdown', { keyword: 42 }, 400, /'keyword' must be a string/],
      ['/ai/chart', { description: 'a pie', chartType: 'echarts' }, 400, /'chartType' must be mermaid/],
      ['/ai/layout', { content: '字'.repeat(5001), style: 'simple' }, 413, /at most 5000 characters/],
      ['/ai/generate', { prompt: 'p'.repeat(3000), content: 'c'.repeat(3000) }, 413, /together are too long/],
    ];
    const before = upstream.received.length;
    for (const [endpoint, body, status, message] of cases) {
      const answer = await ask(endpoint, body);
      assert.equal(answer.status, status, `${endpoint} ${JSON.stringify(body).slice(0, 60)}`);
      assert.equal(answer.body.code, status);
      assert.match(answer.body.message, message);
    }
    const notJson = await ask('/ai/formula', undefined, { token, raw: '{"keyword": ' });
    assert.equal(notJson.status, 400);
    assert.equal(upstream.received.length, before, 'the model was not asked');
  });

  it('turns each faulty upstream answer into a clear failure and goes on serving', async () => {
    const faults = [
      [{ body: '{"choices": [{"message": ' }, 502, /could not be read/],
      [{ body: '{"data": "not a completion"}' }, 502, /could not be read/],
      [{ content: '  \n ' }, 502, /empty answer/],
      [{ status: 500, body: `{"error": "boom, your key ${KEY} is wrong"}` }, 502, /failed \(status 500\)/],
      [{ status: 401, body: `{"error": {"message": "Incorrect API key ${KEY}"}}` }, 502, /failed \(status 401\)/],
      [{ status: 429, body: '{"error": "slow down"}' }, 503, /busy/],
      [{ bytes: 10 * 1024 * 1024 }, 502, /too large/],
    ];
    for (const [play, status, message] of faults) {
      upstream.play(play);
      const answer = await ask('/ai/formula', { keyword: 'sum' });
      assert.equal(answer.status, status, JSON.stringify(play).slice(0, 60));
      assert.equal(answer.body.code, status);
      assert.match(answer.body.message, message);
      assert.equal(answer.body.data, null);
    }
    upstream.play({ content: 'well again' });
    assert.equal((await ask('/ai/formula', { keyword: 'sum' })).body.data, 'well again');
  });

  it('keeps serving other requests while the model is thinking, and says when it is busy', async () => {
    upstream.play({ hold: true, content: 'after the wait' });
    const pending = Array.from({ length: 16 }, () => ask('/ai/generate', { prompt: 'slow one' }));
    let settled = 0;
    for (const request of pending) request.then(() => (settled += 1));
    await waitUntil(() => upstream.heldCount() === 16);
    const files = await service.get('/files', { username: 'aiuser' }, { token });
    assert.equal(files.status, 200);
    const version = await fetch(`${service.origin}/version.txt`);
    assert.equal(version.status, 200);
    const busy = await ask('/ai/formula', { keyword: 'pi' });
    assert.equal(busy.status, 503);
    assert.equal(busy.body.message, 'AI is busy, please try again in a minute');
    assert.equal(settled, 0, 'the AI requests were still waiting');
    upstream.release();
    for (const answer of await Promise.all(pending)) assert.equal(answer.body.data, 'after the wait');
    upstream.play({ content: 'free again' });
    assert.equal((await ask('/ai/formula', { keyword: 'pi' })).body.data, 'free again');
  });

  it('never shows the key in an answer or the log', () => {
    for (const answer of answers) assert.ok(!answer.includes(KEY), `answer leaks the key: ${answer}`);
    assert.ok(!service.log().includes(KEY), 'the log leaks the key');
    assert.match(service.log(), /AI stand-in-model at http:\/\/127\.0\.0\.1:\d+\/v1/);
  });
});

// Runs the service to its end (it refuses to start here) and answers its exit code and stderr.
function runToExit(args) {
  const binary =
    process.env.QUILLORY_SERVER_BIN ?? path.resolve(import.meta.dirname, '../../../build/bin/quillory-server');
  return new Promise((resolve, reject) => {
    const child = spawn(binary, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (chunk) => (stderr += chunk));
    child.on('error', reject);
    child.on('close', (code) => resolve({ code, stderr }));
  });
}

async function waitUntil(condition) {
  while (!condition()) await new Promise((resolve) => setTimeout(resolve, 20));
}

describe('AI gateway with an upstream that does not answer', () => {
  let upstream;
  let keyDir;
  before(async () => {
    upstream = await startChatUpstream();
    keyDir = await mkdtemp(path.join(tmpdir(), 'quillory-ai-key-'));
  });
  after(async () => {
    await upstream.stop();
    await rm(keyDir, { recursive: true, force: true });
  });

  it('answers 504 when the model is silent or slower than the time-out', async () => {
    const service = await startService({
      args: aiArgs(upstream.baseUrl, await keyFile(keyDir), ['--ai-timeout', '1']),
    });
    try {
      upstream.play({ silent: true });
      const answer = await service.post('/ai/formula', { keyword: 'pi' });
      assert.equal(answer.status, 504);
      assert.equal(answer.body.message, 'The AI service did not answer in time, please try again later');
      upstream.play({ hold: true });
      const slow = await service.post('/ai/formula', { keyword: 'pi' });
      assert.equal(slow.status, 504);
      upstream.release();
    } finally {
      await service.stop();
    }
  });

  it('answers 502 at once when nothing listens at the address', async () => {
    const baseUrl = `http://127.0.0.1:${await closedPort()}/v1`;
    const service = await startService({ args: aiArgs(baseUrl, await keyFile(keyDir)) });
    try {
      const answer = await service.post('/ai/chart', { description: 'a pie', chartType: 'mermaid' });
      assert.equal(answer.status, 502);
      assert.equal(answer.body.message, 'The AI service cannot be reached, please try again later');
      assert.ok(!service.log().includes(KEY));
    } finally {
      await service.stop();
    }
  });
});

describe('AI gateway without an upstream', () => {
  let service;
  before(async () => {
    service = await startService({ limits: true });
  });
  after(() => service.stop());

  it('answers every endpoint at once that AI is not configured', async () => {
    const token = await service.login('noai');
    for (const [endpoint, body] of ENDPOINTS) {
      for (const options of [{ token }, {}]) {
        const answer = await service.post(endpoint, body, options);
        assert.equal(answer.status, 503);
        assert.deepEqual(answer.body, { code: 503, message: NOT_CONFIGURED, data: null });
      }
    }
    assert.match(service.log(), /AI not configured/);
  });
});

describe('AI limits', () => {
  let upstream;
  let keyDir;
  before(async () => {
    upstream = await startChatUpstream();
    keyDir = await mkdtemp(path.join(tmpdir(), 'quillory-ai-key-'));
  });
  after(async () => {
    await upstream.stop();
    await rm(keyDir, { recursive: true, force: true });
  });

  it('limits guests per address and users per account, each apart', async () => {
    const service = await startService({
      args: aiArgs(upstream.baseUrl, await keyFile(keyDir), ['--ai-guest-rate', '2', '--ai-user-rate', '3']),
    });
    try {
      const token = await service.login('limited');
      const guestStatuses = [];
      for (let i = 0; i < 3; ++i)
        guestStatuses.push(
          (await service.post('/ai/emoji', { keyword: 'cat' }, { headers: { Authorization: 'Bearer limited' } }))
            .status,
        );
      assert.deepEqual(guestStatuses, [200, 200, 429]);
      const userStatuses = [];
      let limited;
      for (let i = 0; i < 4; ++i) {
        const answer = await service.post('/ai/emoji', { keyword: 'cat' }, { token });
        userStatuses.push(answer.status);
        if (answer.status === 429) limited = answer;
      }
      assert.deepEqual(userStatuses, [200, 200, 200, 429]);
      assert.match(limited.body.message, /Too many requests/);
      assert.ok(Number(limited.headers.get('retry-after')) >= 1);
      // The AI budget is its own: the user's documents are still served.
      assert.equal((await service.get('/files', { username: 'limited' }, { token })).status, 200);
    } finally {
      await service.stop();
    }
  });

  it('serves only logged-in users when guests are switched off', async () => {
    const service = await startService({
      args: aiArgs(upstream.baseUrl, await keyFile(keyDir), ['--ai-guest-rate', '0']),
    });
    try {
      const token = await service.login('member');
      const guest = await service.post(
        '/ai/formula',
        { keyword: 'pi' },
        { headers: { Authorization: 'Bearer member' } },
      );
      assert.equal(guest.status, 401);
      assert.match(guest.body.message, /Token is invalid or expired/);
      assert.equal((await service.post('/ai/formula', { keyword: 'pi' })).status, 401);
      assert.equal((await service.post('/ai/formula', { keyword: 'pi' }, { token })).status, 200);
    } finally {
      await service.stop();
    }
  });

  it('refuses to start when a key would travel unencrypted, or the key file is missing', async () => {
    const file = await keyFile(keyDir);
    const cases = [
      [aiArgs('http://models.example.org/v1', file), /the AI key would travel unencrypted to models\.example\.org/],
      [aiArgs(upstream.baseUrl, path.join(keyDir, 'missing')), /cannot read the AI key file/],
      [['--ai-base-url', upstream.baseUrl], /--ai-base-url needs --ai-model/],
    ];
    for (const [args, reason] of cases) {
      const { code, stderr } = await runToExit([...args, '--port', '0', '--data-dir', keyDir]);
      assert.notEqual(code, 0);
      assert.match(stderr, reason);
      assert.ok(!stderr.includes(KEY));
    }
  });
});
