// The program as built, with the web UI's dist/ packed in: the start page loads with the host's
// script interface, and the text engine's module and WebAssembly file come from the table.
// Relies only on what every build of dist/ has.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { desktopBinary, startDesktopSession } from '../lib/desktop-session.mjs';

let session;
before(async () => {
  session = await startDesktopSession({ binary: desktopBinary });
});
after(() => session?.close());

test('shows the start page with the host interface', async () => {
  assert.equal(await session.driver.getCurrentUrl(), 'quillory://localhost/index.html');
  const host = await session.run('return [window.__QUILLORY__.hostTag, document.contentType];');
  assert.deepEqual(host.value, ['quillory-desktop', 'text/html']);
});

test("serves the text engine's WebAssembly and module script", async () => {
  const engine = await session.run(`
    const module = await WebAssembly.compileStreaming(fetch("/wasm_text_engine/text_engine.wasm"));
    const script = await import("/wasm_text_engine/text_engine.js");
    return [WebAssembly.Module.exports(module).length > 0, typeof script.default];`);
  assert.deepEqual(engine, { ok: true, value: [true, 'function'] });
});

test('registers no offline worker: the program serves every file itself', async () => {
  const registrations = await session.run(`
    while (!(document.readyState === "complete" && window.vditorReady === true))
      await new Promise((next) => setTimeout(next, 50));
    if (!navigator.serviceWorker) return 0;
    return (await navigator.serviceWorker.getRegistrations()).length;`);
  assert.deepEqual(registrations, { ok: true, value: 0 });
});
