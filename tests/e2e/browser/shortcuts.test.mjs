// Keyboard shortcuts in a real Chromium: where they fire, where they stay typing, and how a
// changed shortcut takes over from the old one.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { NOT_AVAILABLE, assertReaches, built, feature, opens } from './commandProbes.mjs';
import { useServedPage } from './harness.mjs';
import {
  messages,
  openSettings,
  recordMessages,
  reloadPage,
  setShortcut,
  startPage,
  unexpectedProblems,
  waitForMessage,
} from './shellPage.mjs';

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
    window.suiteHooks.onLibraryChange((type) => {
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

describe('every shortcut of the catalogue', () => {
  const pressAgain = (keys) => (page) => page.keyboard.press(keys);
  const closeSheet = (page) => page.evaluate(() => window.hideMobileActionSheet());
  const runs = (check) => ({ check });
  // Shortcut → what it reaches: a command of a feature not in this build warns (and reaches the
  // feature once it is there), a built one opens or does what it says.
  const SHORTCUTS = [
    ['f', opens('#fileListSidebar.show', pressAgain('f'))],
    ['u', opens('#loginModalOverlay.show', pressAgain('Escape'))],
    ['i', opens('#mobileActionSheet.show', closeSheet)],
    ['a', feature('showAIPanel')],
    ['e', opens('#desktopEditDropdown.show', pressAgain('e'))],
    ['s', opens('#settingsModalOverlay.show', (page) => page.click('#cancelSettingsBtn'))],
    ['m', opens('#desktopMoreDropdown.show', pressAgain('m'))],
    ['Control+n', opens('.custom-dialog-box', (page) => page.click('.custom-dialog-cancel'))],
    ['Control+f', feature('showFindDialog')],
    ['Control+o', built('openExternalLocalFileByDialog')],
    ['Control+s', runs((page) => page.waitForFunction(() => window.__changes.includes('save')))],
    ['Control+z', runs((page) => page.waitForFunction(() => window.__changes.includes('undo')))],
    ['Control+Shift+Z', runs((page) => page.waitForFunction(() => window.__changes.includes('redo')))],
    ['Control+Shift+L', runs((page) => page.waitForFunction(() => window.nightMode === true))],
  ];

  test('runs its command or says the command is not available yet', async () => {
    const { context, page, problems } = await startPage(served.browser, served.server.origin, {
      settings: { uiMode: 'desktop' },
    });
    await page.waitForFunction(() => window.vditorReady === true && !!window.vditor?.vditor);
    await page.evaluate(() => {
      window.__changes = [];
      window.suiteHooks.onLibraryChange((type) => window.__changes.push(type));
      // The editor's own undo manager, with its two steps observed.
      const manager = window.vditor.vditor.undo;
      manager.undo = () => window.__changes.push('undo');
      manager.redo = () => window.__changes.push('redo');
    });
    for (const [keys, target] of SHORTCUTS) {
      // Pressed on the page, where every shortcut applies.
      const press = async () => {
        await page.evaluate(() => document.activeElement?.blur());
        await page.keyboard.press(keys);
      };
      if (target.check) {
        await press();
        await target.check(page);
      } else {
        await assertReaches(page, press, target, keys);
      }
    }
    assert.deepEqual(unexpectedProblems(problems), []);
    await context.close();
  });

  test('the warning speaks the interface language', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, {
      settings: { uiMode: 'desktop' },
      storage: { vditor_language: 'en' },
    });
    await recordMessages(page);
    await page.keyboard.press('a');
    await waitForMessage(page, 'Command is not available yet');
    assert.deepEqual(
      (await messages(page)).filter((line) => line.includes(NOT_AVAILABLE) || line.startsWith('error')),
      [],
    );
    await context.close();
  });

  test('"/" with the slash setting on and no panel yet is typed as text', async () => {
    const { context, page, problems } = await startPage(served.browser, served.server.origin, {
      settings: { enableSlashCommand: true },
    });
    await page.waitForFunction(() => window.vditorReady === true && !!window.currentFileId);
    await recordMessages(page);
    await page.click('.vditor-wysiwyg pre.vditor-reset');
    await page.keyboard.press('Control+End');
    await page.keyboard.type('a/b');
    await page.waitForFunction(() => window.vditor.getValue().includes('a/b'));
    assert.deepEqual(await messages(page), []);
    assert.deepEqual(unexpectedProblems(problems), []);
    await context.close();
  });
});
