// Settings and theme inside the desktop program: the Markdown association checkbox shows the
// desktop settings file and writes it back, the choice holds across a restart, and night mode
// darkens the window itself.
import assert from 'node:assert/strict';
import { readFile, rm } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { createTemporaryHome, runX11Input, startDesktopSession } from '../lib/desktop-session.mjs';

// Waits for the start-up, including the host's association answer, then opens the dialog.
const openDialog = `
  for (let tries = 0; !window.showSettingsDialog || !window.userSettings; tries += 1) {
    if (tries > 600) throw new Error("the page did not start");
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const wanted = await window.electron.getMdAssociationEnabled();
  while (window.userSettings.mdFileAssociationEnabled !== wanted) await new Promise((resolve) => setTimeout(resolve, 50));
  window.showSettingsDialog();
  const section = document.getElementById("mdAssociationSetting");
  return {
    host: wanted,
    shown: section.style.display !== "none" && section.offsetParent !== null,
    checked: document.getElementById("mdAssociationCheckbox").checked,
  };`;

test('the association checkbox shows and stores the desktop preference', async () => {
  const home = await createTemporaryHome();
  const settingsFile = path.join(home.config, 'app.quillory.md', 'desktop-settings.json');
  const first = await startDesktopSession({ home });
  try {
    assert.deepEqual(await first.evaluate(openDialog), { host: true, shown: true, checked: true });
    const saved = await first.evaluate(`
      document.getElementById("mdAssociationCheckbox").checked = false;
      document.getElementById("saveSettingsBtn").click();
      while (document.getElementById("settingsModalOverlay").classList.contains("show")) await new Promise((resolve) => setTimeout(resolve, 50));
      return JSON.parse(localStorage.getItem("vditor_settings")).mdFileAssociationEnabled;`);
    assert.equal(saved, false);
    assert.equal(await readFile(settingsFile, 'utf8'), '{\n  "mdFileAssociationEnabled": false\n}');
  } finally {
    await first.close({ keepHome: true });
  }

  const second = await startDesktopSession({ home });
  try {
    assert.deepEqual(await second.evaluate(openDialog), { host: false, shown: true, checked: false });
  } finally {
    await second.close({ keepHome: false });
  }
  await rm(home.root, { recursive: true, force: true });
});

test("night mode asks for the window's dark decorations, day mode for the default ones", async () => {
  const session = await startDesktopSession();
  try {
    const variants = [(await runX11Input('variant', 'Quillory')).trim()];
    for (const expected of [true, false]) {
      const night = await session.evaluate(`
        while (!window.toggleNightMode) await new Promise((resolve) => setTimeout(resolve, 50));
        window.toggleNightMode();
        return window.nightMode;`);
      assert.equal(night, expected);
      // The page's request reaches the window through the bridge; give the X server a moment.
      let variant;
      for (let tries = 0; tries < 100; tries += 1) {
        variant = (await runX11Input('variant', 'Quillory')).trim();
        if (variant === (expected ? 'dark' : '')) break;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      variants.push(variant);
    }
    assert.deepEqual(variants, ['', 'dark', '']);
    assert.deepEqual(await session.invoke('window.set_theme', { theme: 'blue' }), {
      ok: false,
      error: 'invalid arguments for command window.set_theme: theme must be "dark" or "light"',
    });
  } finally {
    await session.close();
  }
});
