// Night mode in a real Chromium: in every editing mode, reached by the theme setting or by the
// shortcut, the document's headings, paragraphs, lists, tables and code keep a readable
// contrast with what is behind them (WCAG AA, 4.5:1).

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { DOCUMENT_SURFACES, READABILITY_FIXTURE, fixtureDrawn, measureContrast } from '../lib/readability.mjs';
import { useServedPage } from './harness.mjs';
import { startPage } from './shellPage.mjs';

const served = useServedPage();
const WCAG_AA = 4.5;
const RENDERED_KINDS = ['heading', 'paragraph', 'list', 'table', 'code'];

/** The page in `mode`, day or night by the theme setting, showing the fixture. */
async function showFixture(mode, themeMode) {
  const session = await startPage(served.browser, served.server.origin, {
    settings: { themeMode },
    storage: { vditor_editor_mode: mode },
  });
  await session.page.waitForFunction(() => window.vditorReady === true);
  await session.page.evaluate((text) => window.vditor.setValue(text, true), READABILITY_FIXTURE);
  return session;
}

async function contrastOnceDrawn(page, mode, contentTheme) {
  const surfaces = DOCUMENT_SURFACES[mode];
  await page.waitForFunction(fixtureDrawn, { surfaces, contentTheme });
  return page.evaluate(measureContrast, { surfaces, minimum: WCAG_AA });
}

function assertReadable({ counts, unreadable }, label) {
  for (const kind of RENDERED_KINDS) assert.ok(counts[kind] > 0, `${label}: no ${kind} was measured`);
  assert.deepEqual(unreadable, [], label);
}

describe('night mode', () => {
  test('every mode is readable at night, whether the setting or the shortcut chose it', async () => {
    for (const mode of Object.keys(DOCUMENT_SURFACES)) {
      const set = await showFixture(mode, 'dark');
      const fromSetting = await contrastOnceDrawn(set.page, mode, 'dark');
      assertReadable(fromSetting, `${mode} by the setting`);
      if (mode === 'sv') assert.ok(fromSetting.counts.text > 0, 'the source side was measured');
      await set.context.close();

      const toggled = await showFixture(mode, 'light');
      await contrastOnceDrawn(toggled.page, mode, 'light');
      await toggled.page.keyboard.press('Control+Shift+L');
      assert.equal(await toggled.page.evaluate(() => window.nightMode), true);
      assertReadable(await contrastOnceDrawn(toggled.page, mode, 'dark'), `${mode} by the shortcut`);
      await toggled.context.close();
    }
  });

  test('back to day the document is readable again; a dark frame over day content is caught', async () => {
    const { context, page } = await showFixture('wysiwyg', 'dark');
    await contrastOnceDrawn(page, 'wysiwyg', 'dark');
    await page.keyboard.press('Control+Shift+L');
    assertReadable(await contrastOnceDrawn(page, 'wysiwyg', 'light'), 'day again');

    // The editor's frame alone switched to dark, as night mode once did: text on the dark
    // panel in the day colours. The measurement must see that.
    await page.evaluate(() => window.vditor.setTheme('dark'));
    const { unreadable } = await contrastOnceDrawn(page, 'wysiwyg', 'light');
    const caught = new Set(unreadable.map((item) => item.kind));
    for (const kind of ['heading', 'paragraph', 'list']) assert.ok(caught.has(kind), `${kind} is caught`);
    await context.close();
  });
});
