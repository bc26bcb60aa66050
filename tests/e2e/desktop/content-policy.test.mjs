// The page's Content-Security-Policy in the real window: the fixture site carries a policy file
// (content-security-policy.txt at its root, as the web UI's build writes one), the quillory
// scheme sends it with HTML pages, and WebKit holds the page to it.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, test } from 'node:test';
import { fixtureSiteBinary, startDesktopSession } from '../lib/desktop-session.mjs';

let session;
let policy;
before(async () => {
  policy = (
    await readFile(new URL('../../../host/tests/fixture_site/content-security-policy.txt', import.meta.url), 'utf8')
  ).trim();
  session = await startDesktopSession({ binary: fixtureSiteBinary });
});
after(() => session?.close());

test("HTML pages carry the policy file's line as a header, other files do not", async () => {
  const headers = await session.evaluate(`
    const header = async (path) => (await fetch(path)).headers.get("content-security-policy");
    return [await header("/index.html"), await header("/scripts/main.js"), await header("/add.wasm")];`);
  assert.deepEqual(headers, [policy, null, null]);
});

test('an injected inline handler stays inert and the page hears of the violation', async () => {
  const outcome = await session.evaluate(`
    const directives = new Set();
    const reported = new Promise((resolve) => {
      document.addEventListener("securitypolicyviolation", (event) => {
        directives.add(event.effectiveDirective);
        if (directives.size === 2) resolve();
      });
      // A report that never comes ends the wait well before the script's own time-out and shows
      // in the comparison below; a busy machine may take many seconds for the image's error.
      setTimeout(resolve, 40000);
    });
    document.body.insertAdjacentHTML("beforeend", '<img src="/no-such-image.png" onerror="window.inlineHandlerRan = true">');
    const script = document.createElement("script");
    script.textContent = "window.inlineScriptRan = true";
    document.body.append(script);
    await reported;
    return { directives: [...directives].sort(), handler: window.inlineHandlerRan ?? false, script: window.inlineScriptRan ?? false };`);
  assert.deepEqual(outcome, { directives: ['script-src-attr', 'script-src-elem'], handler: false, script: false });
});

// WebKitGTK refuses to compile WebAssembly under a script-src without 'wasm-unsafe-eval' (or
// 'unsafe-eval'); the fixture's policy names it, as the web UI's must.
test("the host's own scripts and WebAssembly work under the policy", async () => {
  const outcome = await session.evaluate(`
    const checks = await window.fixtureChecks;
    return { sum: checks.sum, bridge: await window.__QUILLORY__.invoke("get_md_association_enabled") };`);
  assert.deepEqual(outcome, { sum: 5, bridge: true });
});
