// The web UI from the web root, and the version file.
import assert from 'node:assert/strict';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';

import { makeDataDir, removeDataDir, startService } from '../../../tests/e2e/lib/service.mjs';

const repositoryRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

const pagePolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none'";

describe('web UI and version file', () => {
  let service;
  let webRoot;
  before(async () => {
    webRoot = await makeDataDir();
    await mkdir(path.join(webRoot, 'assets'));
    await mkdir(path.join(webRoot, 'wasm_text_engine'));
    await writeFile(path.join(webRoot, 'index.html'), '<!doctype html><title>Quillory</title>');
    await writeFile(path.join(webRoot, 'content-security-policy.txt'), `${pagePolicy}\n`);
    await writeFile(path.join(webRoot, 'assets', 'app.js'), 'export const ready = true;');
    await writeFile(path.join(webRoot, 'wasm_text_engine', 'text_engine.wasm'), Buffer.from([0, 97, 115, 109]));
    await writeFile(path.join(path.dirname(webRoot), 'outside-web-root.txt'), 'secret');
    service = await startService({ args: ['--web-root', webRoot] });
  });
  after(async () => {
    await service.stop();
    await removeDataDir(webRoot);
    await removeDataDir(path.join(path.dirname(webRoot), 'outside-web-root.txt'));
  });

  it('serves files with their MIME types and the page for app routes', async () => {
    const cases = [
      ['/', 200, 'text/html', '<!doctype html><title>Quillory</title>'],
      ['/index.html', 200, 'text/html', '<!doctype html><title>Quillory</title>'],
      ['/assets/app.js', 200, 'text/javascript', 'export const ready = true;'],
      ['/some/app/route', 200, 'text/html', '<!doctype html><title>Quillory</title>'],
      ['/assets/missing.js', 404, 'text/plain', 'Not found\n'],
    ];
    for (const [pathname, status, type, body] of cases) {
      const response = await fetch(`${service.origin}${pathname}`);
      assert.equal(response.status, status, pathname);
      assert.ok(
        response.headers.get('content-type').startsWith(type),
        `${pathname}: ${response.headers.get('content-type')}`,
      );
      assert.equal(await response.text(), body, pathname);
    }
    const wasm = await fetch(`${service.origin}/wasm_text_engine/text_engine.wasm`);
    assert.equal(wasm.headers.get('content-type'), 'application/wasm');
    assert.deepEqual([...new Uint8Array(await wasm.arrayBuffer())], [0, 97, 115, 109]);
  });

  it('forbids framing and referrers, and sends the page its policy', async () => {
    for (const pathname of ['/', '/index.html', '/some/app/route', '/assets/app.js']) {
      const response = await fetch(`${service.origin}${pathname}`);
      const isPage = response.headers.get('content-type').startsWith('text/html');
      // Two policy fields, both enforced; fetch joins them with a comma.
      const policies = ["frame-ancestors 'none'", ...(isPage ? [pagePolicy] : [])].join(', ');
      assert.equal(response.headers.get('content-security-policy'), policies, pathname);
      assert.equal(response.headers.get('x-frame-options'), 'DENY', pathname);
      assert.equal(response.headers.get('referrer-policy'), 'no-referrer', pathname);
      assert.equal(response.headers.get('x-content-type-options'), 'nosniff', pathname);
    }
  });

  it('answers HEAD and revalidation without a body', async () => {
    const head = await fetch(`${service.origin}/assets/app.js`, { method: 'HEAD' });
    assert.equal(head.status, 200);
    assert.equal(head.headers.get('content-length'), '26');
    const tag = head.headers.get('etag');
    const again = await fetch(`${service.origin}/assets/app.js`, { headers: { 'If-None-Match': tag } });
    assert.equal(again.status, 304);
  });

  it('never reaches outside the web root', async () => {
    for (const target of [
      '/../outside-web-root.txt',
      '/assets/../../outside-web-root.txt',
      '/%2e%2e/outside-web-root.txt',
      '/assets/..%2f..%2foutside-web-root.txt',
    ]) {
      const raw = await service.rawRequest(`GET ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`);
      assert.match(raw, /^HTTP\/1\.1 404 /, target);
      assert.doesNotMatch(raw, /secret/, target);
    }
  });

  it('serves version.txt with the version of the program', async () => {
    const expected = (await readFile(path.join(repositoryRoot, 'VERSION'), 'utf8')).trim();
    const response = await fetch(`${service.origin}/version.txt`);
    assert.equal(response.status, 200);
    assert.equal((await response.text()).split('\n')[0], expected);
  });

  it('serves no web UI without a web root, but still the API and the version file', async (t) => {
    const bare = await startService();
    t.after(() => bare.stop());
    assert.equal((await fetch(`${bare.origin}/`)).status, 404);
    assert.equal((await fetch(`${bare.origin}/version.txt`)).status, 200);
    assert.equal((await bare.post('/auth/verify', { username: 'nobody', token: 'x' })).status, 401);
  });
});
