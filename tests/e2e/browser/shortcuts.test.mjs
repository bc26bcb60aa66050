// Keyboard shortcuts in a real Chromium: where they fire, where they stay typing, and how a
// changed shortcut takes over from the old one.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { useServedPage } from './harness.mjs';
import { openSettings, reloadPage, setShortcut, startPage } from './shellPage.mjs';

const served = useServedPage();

const sidebarShown = (page) =>
  page.evaluate(() => document.getElementById('fileListSidebar').classList.contains('show'));

/** An editing surface inside the editor's mount, standing in for the editor component's own. */
async function addEditingSurface(page) {
  await page.evaluate(() => {
    const surface = document.createElement('div');
    surface.id = 'editingSurface';
    surface.className = 'vditor-wysiwyg';
    surface.contentEditable = 'true';
    document.getElementById('vditor').append(surface);
    window.__saves = [];
    window.quilloryTestHooks.onLibraryChange((type) => {
      if (type === 'save') window.__saves.push(true);
    });
  });
}

describe('keyboard shortcuts', () => {
  test('a plain letter opens its menu from the page but types in the editor and in form fields; Ctrl+S saves in the editor', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, {
      settings: { uiMode: 'desktop' },
    });
    await addEditingSurface(page);
    await page.keyboard.press('f');
    assert.equal(await sidebarShown(page), true);
    await page.keyboard.press('F');
    assert.equal(await sidebarShown(page), false);

    await page.click('#editingSurface');
    await page.keyboard.type('fe');
    assert.equal(await page.textContent('#editingSurface'), 'fe');
    assert.equal(await sidebarShown(page), false);
    assert.equal(await page.isVisible('#desktopEditDropdown'), false);
    await page.keyboard.press('Control+s');
    await page.waitForFunction(() => window.__saves.length > 0);
    assert.deepEqual(await page.evaluate(() => window.__saves), [true]);

    await page.evaluate(() => {
      document.getElementById('fileListSidebar').classList.add('show');
      document.getElementById('fileListSearchPanel').classList.add('show');
    });
    await page.click('#fileListSearchInput');
    await page.keyboard.type('f');
    assert.equal(await page.inputValue('#fileListSearchInput'), 'f');
    assert.equal(await sidebarShown(page), true);
    await page.keyboard.press('Control+s');
    assert.deepEqual(await page.evaluate(() => window.__saves), [true], 'form fields never trigger shortcuts');
    await context.close();
  });

  test('a changed shortcut opens its menu, the old one no longer does, and the menu bar shows it', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, {
      settings: { uiMode: 'desktop' },
    });
    await openSettings(page);
    await setShortcut(page, 'openEditMenu', '');
    // Pressing a combination in the field writes it.
    await page.focus('#keyboardShortcutInput_openEditMenu');
    await page.keyboard.press('Control+Space');
    assert.equal(await page.inputValue('#keyboardShortcutInput_openEditMenu'), 'Ctrl+Space');
    await page.click('#saveSettingsBtn');
    await page.waitForSelector('#settingsModalOverlay', { state: 'hidden' });
    assert.equal(await page.textContent('#desktopEditBtn'), '编辑(Ctrl+Space)');

    await page.keyboard.press('e');
    assert.equal(await page.isVisible('#desktopEditDropdown'), false);
    await page.keyboard.press('Control+Space');
    assert.equal(await page.isVisible('#desktopEditDropdown'), true);
    await reloadPage(page);
    await page.keyboard.press('Control+Space');
    assert.equal(await page.isVisible('#desktopEditDropdown'), true, 'the shortcut survives a reload');
    await context.close();
  });

  test('nothing fires behind an open dialog; the night toggle fires anywhere else', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, {
      settings: { uiMode: 'desktop' },
    });
    await openSettings(page);
    await page.focus('#saveSettingsBtn');
    await page.keyboard.press('m');
    await page.keyboard.press('Control+Shift+L');
    assert.deepEqual(
      await page.evaluate(() => [
        window.nightMode,
        document.getElementById('desktopMoreDropdown').classList.contains('show'),
      ]),
      [false, false],
    );
    await page.click('#cancelSettingsBtn');
    await page.keyboard.press('Control+Shift+L');
    assert.equal(await page.evaluate(() => window.nightMode), true);
    await context.close();
  });

  test('a stored shortcut that no longer reads as one falls back to its default; a blank one stays off', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, {
      settings: { uiMode: 'desktop', keyboardShortcuts: { openMoreMenu: 'Ctrl+A+B', openFileMenu: '' } },
    });
    assert.deepEqual(
      await page.evaluate(() => [
        window.userSettings.keyboardShortcuts.openMoreMenu,
        window.userSettings.keyboardShortcuts.openFileMenu,
      ]),
      ['M', ''],
    );
    assert.equal(await page.textContent('#desktopFileBtn'), '文件');
    assert.equal(await page.getAttribute('#desktopFileBtn', 'title'), null);
    await page.keyboard.press('f');
    assert.equal(await sidebarShown(page), false);
    await page.keyboard.press('m');
    assert.equal(await page.isVisible('#desktopMoreDropdown'), true);
    await context.close();
  });
});
