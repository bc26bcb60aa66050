// The settings dialog, theme, interface style and language in a real Chromium.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';
import { installHostStandIn } from './hostStandIn.mjs';
import { useServedPage } from './harness.mjs';
import {
  answerDialog,
  chooseToolbarButtons,
  openSection,
  openSettings,
  pageStarted,
  promiseDialog,
  recordMessages,
  reloadPage,
  setShortcut,
  startPage,
  unexpectedProblems,
  waitForMessage,
} from './shellPage.mjs';

const served = useServedPage();

const VERSION_FILE = 'http://127.0.0.1:8787/version.txt';
const CURRENT_VERSION = readFileSync(new URL('../../../VERSION', import.meta.url), 'utf8').trim();

const DEFAULT_BUTTONS = [
  'mobileInsertBtn',
  'mobileFormulaBtn',
  'mobileChartBtn',
  'mobileUndoBtn',
  'mobileRedoBtn',
  'mobileAIBtn',
];

function storedSettings(page) {
  return page.evaluate(() => JSON.parse(localStorage.getItem('vditor_settings') ?? 'null'));
}

async function saveSettings(page) {
  await page.click('#saveSettingsBtn');
}

/** A marker that a reload clears. */
function markPage(page) {
  return page.evaluate(() => {
    window.__notReloaded = true;
  });
}

describe('settings', () => {
  test('a first start shows the default toolbar, follows the platform and the device, and slash commands are on', async () => {
    const { context, page, problems } = await startPage(served.browser, served.server.origin);
    const state = await page.evaluate(() => ({
      buttons: [...document.querySelectorAll('#bottomBarButtons .bottom-btn')].map((button) => button.id),
      labels: [...document.querySelectorAll('#bottomBarButtons .bottom-btn span')].map((span) => span.textContent),
      settings: window.userSettings,
      body: document.body.className,
      night: window.nightMode,
      themeColor: document.querySelector('meta[name="theme-color"]').content,
    }));
    assert.deepEqual(state.buttons, DEFAULT_BUTTONS);
    assert.deepEqual(state.labels, ['插入', '公式', '图表', '撤销', '重做', 'AI助手']);
    assert.equal(state.settings.themeMode, 'system');
    assert.equal(state.settings.uiMode, 'auto');
    assert.equal(state.settings.enableSlashCommand, true);
    assert.equal(state.settings.slashCommandActivationKey, 'Tab');
    assert.equal(state.settings.keyboardShortcuts.redo, 'Ctrl+Shift+Z');
    // Headless Chromium reports a desktop device and a light platform.
    assert.match(state.body, /ui-mode-desktop/);
    assert.equal(state.night, false);
    assert.equal(state.themeColor, '#f3f4f6');
    assert.deepEqual(unexpectedProblems(problems), []);
    await context.close();
  });

  test('a changed font size and toolbar are saved without reload and survive one', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin);
    await recordMessages(page);
    await markPage(page);
    await openSettings(page);
    assert.equal(await page.inputValue('#fontSizeSelect'), '16px');
    await page.selectOption('#fontSizeSelect', '20px');
    await chooseToolbarButtons(page, [
      'mobileBottomSaveBtn',
      'mobileBottomSettingsBtn',
      'mobileFormulaBtn',
      'mobileUndoBtn',
      'mobileRedoBtn',
    ]);
    await page.check('input[name="defaultSorting"][value="alphabetical"]');
    await saveSettings(page);
    await waitForMessage(page, '设置已保存');
    assert.equal(await page.isVisible('#settingsModalOverlay'), false);
    assert.equal(await page.evaluate(() => window.__notReloaded), true);
    assert.equal(
      await page.evaluate(() => getComputedStyle(document.querySelector('#vditor .vditor-reset')).fontSize),
      '20px',
    );
    const expectedButtons = [
      'mobileBottomSaveBtn',
      'mobileBottomSettingsBtn',
      'mobileFormulaBtn',
      'mobileUndoBtn',
      'mobileRedoBtn',
    ];
    assert.deepEqual(
      await page.$$eval('#bottomBarButtons .bottom-btn', (buttons) => buttons.map((button) => button.id)),
      expectedButtons,
    );
    const stored = await storedSettings(page);
    assert.equal(stored.fontSize, '20px');
    assert.equal(stored.defaultSorting, 'alphabetical');
    assert.equal(stored.storageLocation, 'cloud');
    assert.deepEqual(stored.toolbarButtons, expectedButtons);

    await reloadPage(page);
    await openSettings(page);
    assert.equal(await page.inputValue('#fontSizeSelect'), '20px');
    assert.equal(await page.isChecked('input[name="defaultSorting"][value="alphabetical"]'), true);
    assert.deepEqual(
      await page.$$eval('#bottomBarButtons .bottom-btn', (buttons) => buttons.map((button) => button.id)),
      expectedButtons,
    );
    await context.close();
  });

  test('saving refuses a toolbar of four or eight buttons and bad shortcuts, keeping the dialog and the input', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin);
    await openSettings(page);
    const cases = [
      [async () => chooseToolbarButtons(page, DEFAULT_BUTTONS.slice(0, 4)), '底部工具栏按钮数量必须在 5 到 7 个之间'],
      [
        async () => chooseToolbarButtons(page, [...DEFAULT_BUTTONS, 'mobileBottomSaveBtn', 'mobileBottomSettingsBtn']),
        '底部工具栏按钮数量必须在 5 到 7 个之间',
      ],
      [async () => setShortcut(page, 'undo', 'Ctrl+A+B'), '快捷键格式无效：Ctrl+A+B'],
      [
        async () => {
          await setShortcut(page, 'undo', 'ctrl+k');
          await setShortcut(page, 'redo', 'Control+K');
        },
        '快捷键冲突：Ctrl+K 已用于多个操作',
      ],
    ];
    for (const [change, alert] of cases) {
      await chooseToolbarButtons(page, DEFAULT_BUTTONS);
      await setShortcut(page, 'undo', 'Ctrl+Z');
      await setShortcut(page, 'redo', 'Ctrl+Shift+Z');
      await change();
      await saveSettings(page);
      assert.equal((await promiseDialog(page)).message, alert);
      await answerDialog(page, 'confirm');
      assert.equal(await page.isVisible('#settingsModalOverlay'), true);
    }
    // The conflicting row is focused for correction, and nothing was stored.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboardShortcutInput_redo');
    assert.equal(await storedSettings(page), null);

    await setShortcut(page, 'undo', '');
    await setShortcut(page, 'redo', '');
    await setShortcut(page, 'openLocalFile', 'cmd+shift+z');
    await chooseToolbarButtons(page, DEFAULT_BUTTONS.slice(0, 5));
    await saveSettings(page);
    await page.waitForSelector('#settingsModalOverlay', { state: 'hidden' });
    const stored = await storedSettings(page);
    assert.deepEqual(
      [stored.keyboardShortcuts.undo, stored.keyboardShortcuts.redo, stored.keyboardShortcuts.openLocalFile],
      ['', '', 'Ctrl+Shift+Z'],
    );
    assert.equal(stored.toolbarButtons.length, 5);
    await context.close();
  });

  test('closing asks only after a change: not saving discards, saving saves', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin);
    await openSettings(page);
    await page.click('#cancelSettingsBtn');
    assert.equal(await page.isVisible('#settingsModalOverlay'), false);
    assert.equal(await page.locator('.custom-dialog-box').count(), 0);

    await openSettings(page);
    await page.selectOption('#fontSizeSelect', '12px');
    await page.click('#settingsModalOverlay', { position: { x: 5, y: 600 } });
    assert.deepEqual(await promiseDialog(page), {
      message: '设置已修改，是否保存后关闭？',
      buttons: ['不保存', '保存'],
    });
    // Neither Escape nor a click beside the question answers it.
    await page.keyboard.press('Escape');
    await page.mouse.click(5, 600);
    assert.equal(await page.locator('.custom-dialog-box').count(), 1);
    await answerDialog(page, 'cancel');
    assert.equal(await page.isVisible('#settingsModalOverlay'), false);
    assert.equal(await storedSettings(page), null);

    await openSettings(page);
    assert.equal(await page.inputValue('#fontSizeSelect'), '16px');
    await page.selectOption('#fontSizeSelect', '14px');
    await page.keyboard.press('Escape');
    await promiseDialog(page);
    await answerDialog(page, 'confirm');
    await page.waitForSelector('#settingsModalOverlay', { state: 'hidden' });
    assert.equal((await storedSettings(page)).fontSize, '14px');
    await context.close();
  });

  test('a changed outline reloads the page', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin);
    await markPage(page);
    await openSettings(page);
    await page.check('#showOutlineCheckbox');
    await saveSettings(page);
    await page.waitForFunction(() => window.__notReloaded !== true);
    await pageStarted(page);
    assert.equal((await storedSettings(page)).showOutline, true);
    await context.close();
  });

  test('the editor mode switches the editor at once, even when the rest of the form is refused', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin);
    await page.waitForFunction(() => window.vditorReady === true);
    await openSettings(page);
    await page.check('input[name="editorMode"][value="sv"]');
    await saveSettings(page);
    await page.waitForSelector('#settingsModalOverlay', { state: 'hidden' });
    await page.waitForFunction(() => window.vditor.getCurrentMode() === 'sv');
    assert.equal(await page.evaluate(() => localStorage.getItem('vditor_editor_mode')), 'sv');

    await openSettings(page);
    await page.check('input[name="editorMode"][value="ir"]');
    await chooseToolbarButtons(page, DEFAULT_BUTTONS.slice(0, 4));
    await saveSettings(page);
    await answerDialog(page, 'confirm');
    await page.waitForFunction(() => window.vditor?.getCurrentMode() === 'ir');
    await context.close();
  });

  test('without an editor the chosen mode is only stored, for the editor still to come', async () => {
    // The editor's mount is gone before the start-up runs, so no editor is ever created.
    const { context, page } = await startPage(served.browser, served.server.origin, {
      initScript: () =>
        document.addEventListener('DOMContentLoaded', () => document.getElementById('vditor')?.remove()),
    });
    await openSettings(page);
    await page.check('input[name="editorMode"][value="sv"]');
    await saveSettings(page);
    await page.waitForSelector('#settingsModalOverlay', { state: 'hidden' });
    assert.deepEqual(await page.evaluate(() => [window.vditor, localStorage.getItem('vditor_editor_mode')]), [
      null,
      'sv',
    ]);
    await openSettings(page);
    assert.equal(await page.isChecked('input[name="editorMode"][value="sv"]'), true);
    await context.close();
  });

  test('five quick clicks on the toolbar heading unlock the uncertainty button for good', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, {
      settings: { toolbarButtons: ['mobileUncertaintyBtn', ...DEFAULT_BUTTONS.slice(0, 5)] },
    });
    await recordMessages(page);
    assert.equal(await page.locator('#mobileUncertaintyBtn').count(), 0);
    await openSettings(page);
    await openSection(page, 'toolbarButtonsDetails');
    assert.equal(await page.locator('#toolbarButtonsSettings input[value="mobileUncertaintyBtn"]').count(), 0);
    // The user's ticks survive the rebuild of the checkboxes.
    await page.uncheck('#toolbarButtonsSettings input[value="mobileInsertBtn"]');
    for (let click = 0; click < 5; click += 1) await page.click('#toolbarButtonsDetails > summary');
    await waitForMessage(page, '彩蛋已解锁：不确定度计算器');
    assert.equal(await page.isChecked('#toolbarButtonsSettings input[value="mobileUncertaintyBtn"]'), true);
    assert.equal(await page.isChecked('#toolbarButtonsSettings input[value="mobileInsertBtn"]'), false);
    assert.equal(await page.evaluate(() => localStorage.getItem('vditor_uncertainty_unlocked')), 'true');
    await reloadPage(page);
    assert.equal(await page.locator('#bottomBarButtons #mobileUncertaintyBtn').count(), 1);
    await context.close();
  });

  test('the debug console loads only when switched on', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin);
    const requested = [];
    page.on('request', (request) => requested.push(request.url()));
    assert.equal(await page.locator('#eruda').count(), 0);
    await openSettings(page);
    await page.check('#debugModeCheckbox');
    await saveSettings(page);
    await page.waitForSelector('#eruda', { state: 'attached' });
    assert.ok(
      requested.some((url) => /eruda/i.test(url)),
      'the console arrives as its own chunk',
    );
    await openSettings(page);
    await page.uncheck('#debugModeCheckbox');
    await saveSettings(page);
    await page.waitForSelector('#eruda', { state: 'detached' });
    await context.close();
  });
});

describe('theme', () => {
  const colours = (page) =>
    page.evaluate(() => ({
      night: window.nightMode,
      bodyClass: document.body.classList.contains('night-mode'),
      page: getComputedStyle(document.body).backgroundColor,
      editor: getComputedStyle(document.querySelector('.editor-container')).backgroundColor,
      dialog: getComputedStyle(document.querySelector('#settingsModalOverlay .modal')).backgroundColor,
      icon: document.querySelector('#modeToggle i').className,
      themeColor: document.querySelector('meta[name="theme-color"]').content,
    }));

  test('"system" follows the platform preference; "dark" and "light" hold', async () => {
    const cases = [
      ['system', 'dark', true],
      ['system', 'light', false],
      ['dark', 'light', true],
      ['light', 'dark', false],
    ];
    for (const [themeMode, colorScheme, night] of cases) {
      const { context, page } = await startPage(served.browser, served.server.origin, {
        settings: { themeMode },
        contextOptions: { colorScheme },
      });
      const state = await colours(page);
      const label = `${themeMode} on a ${colorScheme} platform`;
      assert.equal(state.night, night, label);
      assert.equal(state.bodyClass, night, label);
      assert.equal(state.themeColor, night ? '#0f172a' : '#f3f4f6', label);
      assert.equal(state.icon, night ? 'fas fa-sun' : 'fas fa-moon', label);
      if (night)
        assert.deepEqual(
          [state.page, state.editor, state.dialog],
          ['rgb(0, 0, 0)', 'rgb(26, 26, 26)', 'rgb(45, 45, 45)'],
          label,
        );
      await context.close();
    }
  });

  test('the night toggle lasts for this run only, and a saved theme change reloads', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, {
      settings: { uiMode: 'mobile' },
      contextOptions: { colorScheme: 'light' },
    });
    await recordMessages(page);
    await page.waitForFunction(() => window.vditorReady === true);
    await page.evaluate(() => {
      window.__themes = [];
      const editor = window.vditor;
      const setTheme = editor.setTheme.bind(editor);
      editor.setTheme = (theme, ...rest) => {
        window.__themes.push(theme);
        setTheme(theme, ...rest);
      };
    });
    await page.click('#modeToggle');
    await waitForMessage(page, '已切换到夜间模式');
    assert.equal((await colours(page)).night, true);
    assert.deepEqual(await page.evaluate(() => [window.__themes, localStorage.getItem('vditor_night_mode')]), [
      ['dark'],
      'true',
    ]);
    await reloadPage(page);
    assert.equal((await colours(page)).night, false);

    await markPage(page);
    await openSettings(page);
    await page.check('input[name="themeMode"][value="dark"]');
    await saveSettings(page);
    await page.waitForFunction(() => window.__notReloaded !== true && document.body.classList.contains('night-mode'));
    await pageStarted(page);
    assert.equal((await storedSettings(page)).themeMode, 'dark');
    await context.close();
  });
});

describe('language and interface style', () => {
  /** Visible texts that are Chinese; the language choice names itself in both. */
  const visibleChinese = (page) =>
    page.evaluate(() => {
      const found = [];
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const parent = node.parentElement;
        if (!/[\u4e00-\u9fff]/.test(node.textContent) || !parent?.checkVisibility({ visibilityProperty: true }))
          continue;
        if (parent.closest('#languageMode')) continue;
        found.push(node.textContent.trim());
      }
      for (const node of document.querySelectorAll('[title]')) {
        if (/[\u4e00-\u9fff]/.test(node.title)) found.push(`title: ${node.title}`);
      }
      return found;
    });

  test('switching to English changes every visible static text, in the page and in the dialog', async () => {
    // A library of its own: the Chinese welcome document would be the user's text, not the page's.
    const library = JSON.stringify([{ id: '1', name: 'note', type: 'file', content: 'hello', lastModified: 1 }]);
    const { context, page } = await startPage(served.browser, served.server.origin, {
      settings: { uiMode: 'mobile' },
      storage: { vditor_files: library },
    });
    await openSettings(page);
    await page.check('input[name="language"][value="en"]');
    await saveSettings(page);
    await page.waitForFunction(() => document.documentElement.lang === 'en');
    await pageStarted(page);
    assert.deepEqual(await visibleChinese(page), []);
    await page.click('#mobileMenuBtn');
    await openSettings(page);
    for (const id of [
      'slashCommandDetails',
      'keyboardShortcutsDetails',
      'toolbarButtonsDetails',
      'storageManagementDetails',
    ])
      await openSection(page, id);
    assert.deepEqual(await visibleChinese(page), []);
    assert.equal(await page.textContent('#settingsModalOverlay .settings-section-heading'), 'Editing & Interface');
    await context.close();
  });

  test('desktop style shows the menu bar and hides the bottom toolbar; mobile style the reverse', async () => {
    for (const [uiMode, menuBar, bottomBar] of [
      ['desktop', true, false],
      ['mobile', false, true],
    ]) {
      const { context, page } = await startPage(served.browser, served.server.origin, { settings: { uiMode } });
      assert.equal(await page.isVisible('#desktopToolbar'), menuBar, uiMode);
      assert.equal(await page.isVisible('#desktopFileBtn'), menuBar, uiMode);
      assert.equal(await page.isVisible('.mobile-bottom-bar'), bottomBar, uiMode);
      assert.equal(await page.isVisible('#mobileSettingsBtn'), bottomBar, uiMode);
      assert.equal(await page.evaluate(() => window.editorInterfaceMode), uiMode);
      await context.close();
    }
  });

  test('a change of interface style applies at once on saving', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, {
      settings: { uiMode: 'desktop' },
    });
    await openSettings(page);
    await page.check('input[name="uiMode"][value="mobile"]');
    await saveSettings(page);
    await page.waitForSelector('.mobile-bottom-bar', { state: 'visible' });
    assert.equal(await page.isVisible('#desktopToolbar'), false);
    assert.deepEqual(await page.evaluate(() => [window.editorInterfaceMode, window.editorInterfaceMode === 'mobile']), [
      'mobile',
      true,
    ]);
    await context.close();
  });
});

describe('Markdown association', () => {
  test('is hidden in a browser', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin);
    await openSettings(page);
    assert.equal(await page.isVisible('#mdAssociationSetting'), false);
    await context.close();
  });

  test("shows the desktop program's answer and hands a change back to it", async () => {
    const { context, page, problems } = await startPage(served.browser, served.server.origin, {
      initScript: installHostStandIn,
      // The desktop program's version check runs while the test does; it finds this version.
      beforeLoad: (page) =>
        page.route(VERSION_FILE, (route) => route.fulfill({ body: CURRENT_VERSION, contentType: 'text/plain' })),
    });
    await openSettings(page);
    assert.equal(await page.isVisible('#mdAssociationSetting'), true);
    assert.equal(await page.isChecked('#mdAssociationCheckbox'), true);
    await page.uncheck('#mdAssociationCheckbox');
    await saveSettings(page);
    await page.waitForSelector('#settingsModalOverlay', { state: 'hidden' });
    const calls = await page.evaluate(() =>
      window.__host.calls.filter(([command]) => command.includes('md_association')),
    );
    assert.deepEqual(calls, [
      ['get_md_association_enabled', {}],
      ['set_md_association_enabled', { enabled: false }],
    ]);
    assert.equal((await storedSettings(page)).mdFileAssociationEnabled, false);
    // The stand-in desktop program has no version file to offer; the check may run meanwhile.
    const versionCheck = (line) => line.includes('[version-check]') || line.includes('ERR_CONNECTION_REFUSED');
    assert.deepEqual(
      unexpectedProblems(problems).filter((line) => !versionCheck(line)),
      [],
    );
    await context.close();
  });
});
