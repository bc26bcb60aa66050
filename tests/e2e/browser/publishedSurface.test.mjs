// The page's published surface in Chromium: every name of the facade's table on window, of its
// kind and read-only, the desktop program's names absent, the page's named elements present, and
// the views following their owners.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { publishedSurface, walkPublishedSurface } from '../lib/publishedSurface.mjs';
import { useServedPage } from './harness.mjs';
import { startPage } from './shellPage.mjs';

const suite = useServedPage();

describe('published surface', () => {
  test('every name of the table is on window, of its kind and read-only; the desktop names are absent', async () => {
    const surface = publishedSurface();
    const { context, page } = await startPage(suite.browser, suite.server.origin);
    const problems = await page.evaluate(walkPublishedSurface, {
      expected: surface.everywhere,
      absent: Object.keys(surface.desktopOnly),
      elements: surface.elements,
    });
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('views read their owner at each access, and a script cannot replace an operation', async () => {
    const { context, page } = await startPage(suite.browser, suite.server.origin);
    const seen = await page.evaluate(() => {
      const original = window.openFile;
      try {
        window.openFile = () => 'replaced';
      } catch {
        // Refused outright in strict code; left as it was in sloppy code.
      }
      const before = window.isFileManagementMode;
      window.enterFileManagementMode();
      const during = window.isFileManagementMode;
      window.enterEditorMode();
      return {
        modes: [before, during, window.isFileManagementMode],
        kept: window.openFile === original,
        filesAreTheLibrary: window.files.some((entry) => entry.id === window.currentFileId),
        guest: window.currentUser,
      };
    });
    assert.deepEqual(seen, { modes: [false, true, false], kept: true, filesAreTheLibrary: true, guest: null });
    await context.close();
  });

  test('a promise dialog is shown in the named container, which goes away with it', async () => {
    const { dialogContainer } = publishedSurface();
    const { context, page } = await startPage(suite.browser, suite.server.origin);
    await page.evaluate(() => {
      window.__alerted = window.customAlert('hello');
    });
    await page.waitForSelector(`#${dialogContainer} .custom-dialog-box`);
    await page.click(`#${dialogContainer} .custom-dialog-confirm`);
    assert.equal(await page.evaluate(() => window.__alerted), undefined);
    await page.waitForSelector(`#${dialogContainer}`, { state: 'detached' });
    await context.close();
  });
});
