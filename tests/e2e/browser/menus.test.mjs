// Toolbars and menus in a real Chromium: every entry reaches its feature when the feature is
// there, says that it is not available yet when it is not, and acts once per click however
// often the menus were wired.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { NOT_AVAILABLE, assertReaches, built, feature, opens, probe, reached } from './commandProbes.mjs';
import { useServedPage } from './harness.mjs';
import { messages, openSettings, recordMessages, startPage, unexpectedProblems, waitForMessage } from './shellPage.mjs';

const served = useServedPage();

const ALL_BUTTONS_UNLOCKED = {
  settings: {
    toolbarButtons: [
      'mobileInsertBtn',
      'mobileBottomSaveBtn',
      'mobileBottomSettingsBtn',
      'mobileBottomImportBtn',
      'mobileBottomExportBtn',
      'mobileBottomShareBtn',
      'mobileBottomFileListBtn',
      'mobileFormulaBtn',
      'mobileChartBtn',
      'mobileUncertaintyBtn',
      'mobileUndoBtn',
      'mobileRedoBtn',
      'mobileAIBtn',
    ],
  },
  storage: { vditor_uncertainty_unlocked: 'true' },
};

// Entry → what it reaches. A feature loaded on first use registers its entry point on window,
// so a probe there stands in for it; until then the entry warns that it is not available yet. A
// built feature is seen by what it opens.
const NOT_YET_BUILT = {};
const closeSheet = (page) => page.evaluate(() => window.hideMobileActionSheet());
const closeLayer = (id) => (page) => page.click(`#${id}`);
const pressEscape = (page) => page.keyboard.press('Escape');

const BOTTOM_TOOLBAR = [
  ['mobileInsertBtn', opens('#mobileActionSheet.show', closeSheet)],
  ['mobileBottomImportBtn', opens('.import-dialog-overlay', closeLayer('importCancelBtn'))],
  ['mobileBottomExportBtn', feature('exportContent')],
  ['mobileBottomShareBtn', feature('showShareDialog')],
  ['mobileFormulaBtn', opens('.formula-picker-modal', pressEscape)],
  ['mobileChartBtn', opens('.chart-picker-modal', pressEscape)],
  ['mobileUncertaintyBtn', feature('showUncertaintyCalculator')],
  ['mobileAIBtn', feature('showAIPanel')],
];
const OVERFLOW = [
  ['mobileShareBtn', 'desktopShareBtn', feature('showShareDialog')],
  // My Files asks a guest to log in first.
  ['mobileFileManagerBtn', 'desktopFileManagerBtn', opens('#loginModalOverlay.show', pressEscape)],
  ['mobileFileDiffBtn', 'desktopFileDiffBtn', opens('#fileDiffSelectModal', closeLayer('cancelFileDiffBtn'))],
  ['mobileFindBtn', 'desktopFindBtn', feature('showFindDialog')],
  ['mobilePrintBtn', 'desktopPrintBtn', feature('showPrintDialog')],
  ['mobileOpenLocalFileBtn', 'desktopOpenLocalFileBtn', built('openExternalLocalFileByDialog')],
  ['mobileImportBtn', 'desktopImportBtn', opens('.import-dialog-overlay', closeLayer('importCancelBtn'))],
  ['mobileExportBtn', 'desktopExportBtn', feature('exportContent')],
  ['aboutBtn', 'desktopAboutBtn', opens('#aboutModalOverlay.show', closeLayer('closeAboutBtn'))],
];
const MENU_BAR = [
  ['desktopLoginBtn', opens('#loginModalOverlay.show', pressEscape)],
  ['desktopInsertBtn', opens('#mobileActionSheet.show', closeSheet)],
  ['desktopAIBtn', feature('showAIPanel')],
];
// The insert choices that belong to a feature, by their label.
const INSERT_CHOICES = [
  ['表情', feature('showEmojiPicker')],
  ['公式', opens('.formula-picker-modal', pressEscape)],
];
// The file list's own buttons, whose features bind them when they arrive.
const FILE_LIST = ['fileListSearchBtn', 'knowledgeGraphBtn'];

/** Clicks an entry of a menu, opening the menu first. */
async function clickEntry(page, menuButton, entry) {
  if (menuButton) await page.click(`#${menuButton}`);
  await page.click(`#${entry}`);
}

describe('entries reach their features', () => {
  test('bottom toolbar', async () => {
    const { context, page, problems } = await startPage(served.browser, served.server.origin, {
      ...ALL_BUTTONS_UNLOCKED,
      settings: { ...ALL_BUTTONS_UNLOCKED.settings, uiMode: 'mobile' },
    });
    for (const [id, target] of BOTTOM_TOOLBAR) await assertReaches(page, () => page.click(`#${id}`), target, id);
    // The save button makes an explicit save and confirms it.
    await recordMessages(page);
    await page.click('#mobileBottomSaveBtn');
    await waitForMessage(page, '保存成功');

    await page.click('#mobileBottomFileListBtn');
    assert.equal(await page.getAttribute('#fileListSidebar', 'class'), 'file-list-sidebar show');
    for (const id of FILE_LIST) await assertReaches(page, () => page.click(`#${id}`), NOT_YET_BUILT, id);
    await page.click('#mobileBottomFileListBtn');
    for (const [choice, target] of INSERT_CHOICES) {
      const click = async () => {
        await page.click('#mobileInsertBtn');
        await page.click(`#mobileActionSheet .action-sheet-item:has-text("${choice}")`);
      };
      await assertReaches(page, click, target, choice);
    }
    await page.click('#mobileBottomSettingsBtn');
    await page.waitForSelector('#settingsModalOverlay.show');
    await page.click('#cancelSettingsBtn');
    await page.waitForSelector('#settingsModalOverlay.show', { state: 'hidden' });
    // Undo and redo go to the editor's undo manager.
    await page.evaluate(() => {
      window.__reached = [];
      const inner = window.vditor.vditor;
      inner.undo = {
        undo: (record) => window.__reached.push(['undo', record === inner]),
        redo: (record) => window.__reached.push(['redo', record === inner]),
      };
    });
    await page.click('#mobileUndoBtn');
    await page.click('#mobileRedoBtn');
    assert.deepEqual(await reached(page), [
      ['undo', true],
      ['redo', true],
    ]);
    assert.deepEqual(unexpectedProblems(problems), []);
    await context.close();
  });

  test('overflow menus of both styles, and the menu bar', async () => {
    for (const uiMode of ['mobile', 'desktop']) {
      const { context, page, problems } = await startPage(served.browser, served.server.origin, {
        settings: { uiMode },
      });
      const menu = uiMode === 'mobile' ? 'mobileMenuBtn' : 'desktopMoreBtn';
      const dropdown = uiMode === 'mobile' ? 'mobileDropdown' : 'desktopMoreDropdown';
      for (const [mobileId, desktopId, target] of OVERFLOW) {
        const entry = uiMode === 'mobile' ? mobileId : desktopId;
        await assertReaches(page, () => clickEntry(page, menu, entry), target, entry);
        assert.equal(await page.isVisible(`#${dropdown}`), false, `${entry} closes its menu`);
      }
      if (uiMode === 'desktop') {
        for (const [id, target] of MENU_BAR) await assertReaches(page, () => page.click(`#${id}`), target, id);
        await page.click('#desktopSettingsBtn');
        await page.waitForSelector('#settingsModalOverlay.show');
      }
      assert.deepEqual(unexpectedProblems(problems), [], uiMode);
      await context.close();
    }
  });

  test('open local file with the picker dismissed reports nothing; clear asks and empties the document', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, {
      settings: { uiMode: 'desktop' },
    });
    await recordMessages(page);
    await page.evaluate(() => {
      window.showOpenFilePicker = async () => {
        window.__pickerShown = true;
        throw new DOMException('The user aborted a request.', 'AbortError');
      };
    });
    await clickEntry(page, 'desktopMoreBtn', 'desktopOpenLocalFileBtn');
    await page.waitForFunction(() => window.__pickerShown === true);
    assert.deepEqual(
      (await messages(page)).filter((line) => line.startsWith('error')),
      [],
      'no failure is reported',
    );

    await page.waitForFunction(() => window.vditorReady && window.currentFileId);
    const before = await page.evaluate(() => window.vditor.getValue());
    await clickEntry(page, 'desktopMoreBtn', 'desktopClearBtn');
    await page.click('.custom-dialog-cancel');
    assert.equal(await page.evaluate(() => window.vditor.getValue()), before);
    await clickEntry(page, 'desktopMoreBtn', 'desktopClearBtn');
    assert.equal(await page.textContent('.custom-dialog-message'), '确定要清空当前文件的内容吗？');
    await page.click('.custom-dialog-confirm');
    await waitForMessage(page, '内容已清空');
    assert.equal((await page.evaluate(() => window.vditor.getValue())).trim(), '');
    assert.equal(await page.evaluate(() => window.unsavedChanges[window.currentFileId]), true);
    // The emptied text is saved like typed text.
    await page.waitForFunction(
      () => window.files.find((entry) => entry.id === window.currentFileId).content.trim() === '',
    );
    await context.close();
  });
});

describe('menus', () => {
  test('the menu bar shows shortcut suffixes; its dropdowns open below it, one at a time, and close on a click outside', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, {
      settings: { uiMode: 'desktop' },
    });
    const labels = await page.$$eval('#desktopToolbar button', (buttons) =>
      buttons.map((button) => `${button.textContent}|${button.title}`),
    );
    assert.deepEqual(labels, [
      '文件(F)|文件 [F]',
      '登录(U)|登录 [U]',
      '插入(I)|插入 [I]',
      'AI助手(A)|AI助手 [A]',
      '编辑(E)|编辑 [E]',
      '设置(S)|设置 [S]',
      '更多(M)|更多 [M]',
    ]);

    await page.click('#desktopEditBtn');
    const placement = await page.evaluate(() => {
      const button = document.getElementById('desktopEditBtn').getBoundingClientRect();
      const menu = document.getElementById('desktopEditDropdown');
      const box = menu.getBoundingClientRect();
      const bar = document.querySelector('.mobile-toolbar-container').getBoundingClientRect();
      return {
        top: box.top,
        left: box.left,
        buttonBottom: button.bottom,
        barBottom: bar.bottom,
        buttonLeft: button.left,
        z: getComputedStyle(menu).zIndex,
      };
    });
    // Just below the bar and its 1px border (the guest notice pushes both down), never over it.
    assert.equal(placement.top, Math.max(placement.buttonBottom + 2, placement.barBottom));
    assert.equal(placement.left, placement.buttonLeft);
    assert.equal(placement.z, '1200');
    await page.click('#desktopMoreBtn');
    assert.deepEqual(
      await page.evaluate(() =>
        ['desktopEditDropdown', 'desktopMoreDropdown'].map((id) =>
          document.getElementById(id).classList.contains('show'),
        ),
      ),
      [false, true],
    );
    const moreRight = await page.evaluate(() => [
      document.getElementById('desktopMoreDropdown').getBoundingClientRect().right,
      document.getElementById('desktopMoreBtn').getBoundingClientRect().right,
    ]);
    assert.ok(Math.abs(moreRight[0] - moreRight[1]) < 1, `More menu ends at its button: ${moreRight}`);
    await page.mouse.click(600, 400);
    assert.equal(await page.isVisible('#desktopMoreDropdown'), false);
    await context.close();
  });

  test('the mobile menu opens from its button and closes on a click outside', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, { settings: { uiMode: 'mobile' } });
    await page.click('#mobileMenuBtn');
    assert.equal(await page.isVisible('#mobileDropdown'), true);
    assert.equal(await page.isVisible('#mobilePresentationBtn'), false, 'no presentation in mobile style');
    await page.mouse.click(300, 400);
    assert.equal(await page.isVisible('#mobileDropdown'), false);
    await context.close();
  });

  test('after re-wiring and a settings save without reload, every entry and the night toggle act once per click', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, { settings: { uiMode: 'mobile' } });
    await page.evaluate(() => {
      window.suiteHooks.wireMenus();
      window.suiteHooks.wireMenus();
    });
    await openSettings(page);
    await page.selectOption('#fontSizeSelect', '18px');
    await page.click('#saveSettingsBtn');
    await page.waitForSelector('#settingsModalOverlay', { state: 'hidden' });
    await probe(page, 'showFormulaPicker');
    await page.click('#mobileFormulaBtn');
    assert.equal((await reached(page)).length, 1);
    await clickEntry(page, 'mobileMenuBtn', 'mobileFileDiffBtn');
    await page.waitForSelector('#fileDiffSelectModal');
    assert.equal(await page.locator('#fileDiffSelectModal').count(), 1, 'one layer per click');
    await page.click('#cancelFileDiffBtn');
    await page.click('#modeToggle');
    assert.equal(await page.evaluate(() => window.nightMode), true);
    await page.click('#modeToggle');
    assert.equal(await page.evaluate(() => window.nightMode), false);
    await page.click('#mobileMenuBtn');
    assert.equal(await page.isVisible('#mobileDropdown'), true, 'one toggle per click keeps the menu open');
    await context.close();
  });

  test('presentation mode hides both toolbars until full screen ends', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, {
      settings: { uiMode: 'desktop' },
    });
    await recordMessages(page);
    await clickEntry(page, 'desktopMoreBtn', 'desktopPresentationBtn');
    await waitForMessage(page, '已进入演示模式，按 ESC 键退出');
    assert.equal(await page.evaluate(() => document.fullscreenElement === document.documentElement), true);
    assert.equal(await page.isVisible('.mobile-toolbar-container'), false);
    assert.equal(await page.evaluate(() => document.querySelector('.editor-container').getBoundingClientRect().top), 0);
    await page.evaluate(() => document.exitFullscreen());
    await waitForMessage(page, '已退出演示模式');
    assert.equal(await page.isVisible('.mobile-toolbar-container'), true);
    assert.equal(await page.evaluate(() => document.querySelector('.editor-container').style.top), '');
    await context.close();
  });
});

describe('commands declared once by their feature', () => {
  test('the toolbar button, the menu-bar button, the shortcut and the window view run the same operation', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, {
      settings: { uiMode: 'desktop', toolbarButtons: ['mobileAIBtn'] },
    });
    await openSettings(page);
    assert.equal(await page.locator('#toolbarButtonsSettings input[value="mobileAIBtn"]').count(), 1);
    assert.equal(await page.inputValue('#keyboardShortcutInput_openAIAssistant'), 'A');
    await page.click('#cancelSettingsBtn');
    await page.waitForSelector('#settingsModalOverlay', { state: 'hidden' });

    await probe(page, 'showAIPanel');
    // The bottom toolbar is built in desktop style too, only not shown.
    await page.$eval('#mobileAIBtn', (button) => button.click());
    await page.click('#desktopAIBtn');
    await page.evaluate(() => document.activeElement?.blur());
    await page.keyboard.press('a');
    await page.evaluate(() => window.showAIPanel());
    assert.deepEqual(await reached(page), [['showAIPanel'], ['showAIPanel'], ['showAIPanel'], ['showAIPanel']]);

    // Withdrawn, the view still answers: it says the feature is not there.
    await page.evaluate(() => (window.showAIPanel = undefined));
    await recordMessages(page);
    assert.equal(await page.evaluate(() => window.showAIPanel()), undefined);
    await waitForMessage(page, NOT_AVAILABLE);
    await context.close();
  });

  test('a feature whose module fails to arrive says so, and the page keeps working', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, {
      settings: { uiMode: 'desktop' },
    });
    await page.route(/\/presentationMode-[^/]*\.js$/, (route) => route.abort('internetdisconnected'));
    await recordMessages(page);
    await clickEntry(page, 'desktopMoreBtn', 'desktopPresentationBtn');
    await waitForMessage(page, '功能加载失败，请检查网络后重试');
    assert.equal(await page.isVisible('.mobile-toolbar-container'), true, 'nothing half-started');
    assert.equal(await page.evaluate(() => document.fullscreenElement), null);

    await clickEntry(page, 'desktopMoreBtn', 'desktopAboutBtn');
    await page.waitForSelector('#aboutModalOverlay.show');
    await page.click('#closeAboutBtn');
    await page.click('#desktopEditBtn');
    assert.equal(await page.isVisible('#desktopEditDropdown'), true);
    await context.close();
  });
});
