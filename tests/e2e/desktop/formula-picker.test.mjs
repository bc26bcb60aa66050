// The formula picker inside the desktop program's real window: its module and the editor's
// KaTeX come from the packed asset table, and a picked formula lands in the document.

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

test('searching, previewing and inserting a formula as a block', async () => {
  const state = await session.evaluate(`
    const editor = await window.ensureVditorInitialized();
    editor.setValue("Before", true);
    const until = async (check) => {
      const deadline = Date.now() + 20000;
      while (!check() && Date.now() < deadline) await new Promise((done) => setTimeout(done, 50));
      return !!check();
    };
    window.showFormulaPicker();
    const opened = await until(() => document.querySelector("#formulaGrid .formula-cell"));
    const search = document.querySelector(".formula-search");
    search.value = "aerfa";
    search.dispatchEvent(new Event("input", { bubbles: true }));
    const cells = [...document.querySelectorAll("#formulaGrid .formula-cell-display")].map((cell) => cell.textContent);
    document.querySelector("#formulaGrid .formula-cell").click();
    const previewed = await until(() => document.querySelector(".formula-preview .katex"));
    document.querySelector('.formula-picker-actions button[data-form="block"]').click();
    const inserted = await until(() => editor.getValue().includes("$$\\n\\\\alpha\\n$$"));
    const addresses = [...document.querySelectorAll("script[src], link[href]")].map((node) => node.src || node.href);
    return {
      opened,
      cells,
      previewed,
      inserted,
      closed: document.querySelector(".formula-picker-modal") === null,
      text: editor.getValue(),
      elsewhere: addresses.filter((url) => !url.startsWith(location.origin + "/")),
    };`);
  assert.deepEqual(
    [state.opened, state.cells, state.previewed, state.inserted, state.closed, state.elsewhere],
    [true, ['α'], true, true, true, []],
    state.text,
  );
});
