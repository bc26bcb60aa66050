// The editor inside the desktop program's real window: the component loads its Lute engine and
// a renderer from the program's packed asset table, and nothing from anywhere else.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startDesktopSession } from '../lib/desktop-session.mjs';

let session;
before(async () => {
  session = await startDesktopSession();
});
after(async () => {
  await session?.close();
});

test("the editor's engine and its formula renderer come from the asset table", async () => {
  const state = await session.evaluate(`
    const editor = await window.ensureVditorInitialized();
    editor.setValue("Energy $E = mc^2$ here", true);
    const deadline = Date.now() + 20000;
    while (!document.querySelector("#vditor .katex") && Date.now() < deadline) {
      await new Promise((done) => setTimeout(done, 100));
    }
    // WebKit keeps no resource timing for the program's own scheme; the component's script
    // and style elements name where each file came from.
    const addresses = [...document.querySelectorAll("script[src], link[href]")].map((node) => node.src || node.href);
    return {
      origin: location.origin,
      mode: editor.getCurrentMode(),
      formula: document.querySelector("#vditor .katex") !== null,
      lute: document.getElementById("vditorLuteScript")?.src,
      katex: addresses.some((url) => url.includes("/vditor/dist/js/katex/katex.min.js")),
      elsewhere: addresses.filter((url) => !url.startsWith(location.origin + "/")),
    };`);
  assert.equal(state.mode, 'wysiwyg');
  assert.equal(state.formula, true, 'the formula is rendered');
  assert.equal(state.lute, `${state.origin}/vditor/dist/js/lute/lute.min.js`);
  assert.equal(state.katex, true);
  assert.deepEqual(state.elsewhere, []);
});
