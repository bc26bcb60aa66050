// The page's published surface inside the desktop program: every name of the facade's table on
// window, the bridge's names among them, of its kind and read-only, and the page's named elements.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { startDesktopSession } from '../lib/desktop-session.mjs';
import { publishedSurface, walkPublishedSurface } from '../lib/publishedSurface.mjs';

test('every name of the table is on window in the desktop program', async () => {
  const surface = publishedSurface();
  const session = await startDesktopSession();
  try {
    const problems = await session.evaluate(
      `while (!document.getElementById("loading")?.classList.contains("hidden"))
         await new Promise((done) => setTimeout(done, 50));
       return (${walkPublishedSurface.toString()})(values[0]);`,
      { expected: { ...surface.everywhere, ...surface.desktopOnly }, absent: [], elements: surface.elements },
    );
    assert.deepEqual(problems, []);
  } finally {
    await session.close();
  }
});
