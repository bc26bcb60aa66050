// Night mode inside the desktop program's real window: in each editing mode the document's
// headings, paragraphs, lists, tables and code keep a readable contrast (WCAG AA, 4.5:1) with
// what is behind them, as WebKitGTK draws them.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startDesktopSession } from '../lib/desktop-session.mjs';
import { chooseEditorMode } from '../lib/editorMode.mjs';
import { DOCUMENT_SURFACES, READABILITY_FIXTURE, fixtureDrawn, measureContrast } from '../lib/readability.mjs';

let session;
before(async () => {
  session = await startDesktopSession();
});
after(async () => {
  await session?.close();
});

test('every editing mode is readable at night', async () => {
  const night = await session.evaluate(`
    await window.ensureVditorInitialized();
    window.toggleNightMode();
    return window.nightMode;`);
  assert.equal(night, true);
  for (const mode of Object.keys(DOCUMENT_SURFACES)) {
    const { counts, unreadable } = await session.evaluate(
      `
      const [mode, surfaces, fixture] = values;
      // A re-created instance answers for its mode only once its engine has loaded.
      const currentMode = () => {
        try {
          return window.vditor.getCurrentMode();
        } catch {
          return null;
        }
      };
      const pause = () => new Promise((resolve) => setTimeout(resolve, 50));
      // The start-up opens the start document into the editor; the fixture comes after it.
      while (!window.currentFileId) await pause();
      if (currentMode() !== mode) (${chooseEditorMode.toString()})(mode);
      while (currentMode() !== mode) await pause();
      window.vditor.setValue(fixture, true);
      const drawn = ${fixtureDrawn.toString()};
      // Whichever content theme night mode asked for: the measurement judges it.
      while (!drawn({ surfaces })) await pause();
      return (${measureContrast.toString()})({ surfaces, minimum: 4.5 });`,
      mode,
      DOCUMENT_SURFACES[mode],
      READABILITY_FIXTURE,
    );
    for (const kind of ['heading', 'paragraph', 'list', 'table', 'code'])
      assert.ok(counts[kind] > 0, `${mode}: no ${kind} was measured`);
    assert.deepEqual(unreadable, [], mode);
  }
});
