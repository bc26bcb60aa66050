// The asset table served under quillory://localhost/: module scripts, WebAssembly, fetch,
// content types and the resolution order. Runs on the program's twin that packs the test site.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { fixtureSiteBinary, startDesktopSession } from '../lib/desktop-session.mjs';

let session;
before(async () => {
  session = await startDesktopSession({ binary: fixtureSiteBinary });
});
after(() => session?.close());

test("the page's module script imports a module and instantiates WebAssembly streamed from the table", async () => {
  const checks = await session.run('return await window.fixtureChecks;');
  assert.deepEqual(checks, {
    ok: true,
    value: { module: true, sum: 5, host: 'Host quillory-desktop 2.6.3' },
  });
});

test('answers each file with its content type, and unknown paths with the start page', async () => {
  const answers = await session.run(`
    const describe = async (path) => {
      const response = await fetch(path);
      const body = new Uint8Array(await response.arrayBuffer());
      return [path, response.status, response.headers.get("content-type"), body.length];
    };
    return Promise.all(["/", "/add.wasm", "/scripts/main.js", "/scripts/host", "/no/such/page"].map(describe));`);
  const html = 'text/html; charset=utf-8';
  const [start, wasm, script, withoutExtension, unknown] = answers.value;
  assert.deepEqual(start.slice(1, 3), [200, html]);
  assert.deepEqual(wasm, ['/add.wasm', 200, 'application/wasm', 41]);
  assert.deepEqual(script.slice(1, 3), [200, 'text/javascript; charset=utf-8']);
  // "/scripts/host" is neither a file nor a folder with an index page: the start page answers.
  assert.deepEqual(withoutExtension.slice(1), start.slice(1));
  assert.deepEqual(unknown.slice(1), start.slice(1));
});

test('dynamic import() loads modules from the table', async () => {
  const imported = await session.run("const module = await import('/scripts/host.js'); return module.describeHost();");
  assert.deepEqual(imported, { ok: true, value: 'Host quillory-desktop 2.6.3' });
});
