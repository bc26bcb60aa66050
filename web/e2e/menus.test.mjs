// Toolbars and menus in a real Chromium: every entry reaches its feature when the feature is
// there, does nothing harmful when it is not, and acts once per click however often the menus
// were wired.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { useServedPage } from './harness.mjs';
import { openSettings, recordMessages, startPage, unexpectedProblems, waitForMessage } from './shellPage.mjs';

const served = useServedPage();

const ALL_BUTTONS_UNLOCKED = {
  settings: {
    toolbarButtons: [
      'mobileInsertBtn', 'mobileBottomSaveBtn', 'mobileBottomSettingsBtn', 'mobileBottomImportBtn', 'mobileBottomExportBtn',
      'mobileBottomShareBtn', 'mobileBottomFileListBtn', 'mobileFormulaBtn', 'mobileChartBtn', 'mobileUncertaintyBtn',
      'mobileUndoBtn', 'mobileRedoBtn', 'mobileAIBtn',
    ],
  },
  storage: { vditor_uncertainty_unlocked: 'true' },
};

// Entry → the operation it reaches. Operations of features this build lacks are given a probe
// in the page, after the entry has been checked to do nothing harmful without it.
const BOTTOM_TOOLBAR = [
  ['mobileInsertBtn', 'showInsertMenu'],
  ['mobileBottomSaveBtn', 'saveCurrentFile'],
  ['mobileBottomImportBtn', 'importFiles'],
  ['mobileBottomExportBtn', 'exportContent'],
  ['mobileBottomShareBtn', 'showShareDialog'],
  ['mobileFormulaBtn', 'showFormulaPicker'],
  ['mobileChartBtn', 'showChartPicker'],
  ['mobileUncertaintyBtn', 'showUncertaintyCalculator'],
  ['mobileAIBtn', 'showAIPanel'],
];
const OVERFLOW = [
  ['mobileShareBtn', 'desktopShareBtn', 'showShareDialog'],
  ['mobileFileManagerBtn', 'desktopFileManagerBtn', 'showFileManager'],
  ['mobileFileDiffBtn', 'desktopFileDiffBtn', 'showFileDiffDialog'],
  ['mobileFindBtn', 'desktopFindBtn', 'showFindDialog'],
  ['mobilePrintBtn', 'desktopPrintBtn', 'showPrintDialog'],
  ['mobileOpenLocalFileBtn', 'desktopOpenLocalFileBtn', 'openExternalLocalFileByDialog'],
  ['mobileImportBtn', 'desktopImportBtn', 'importFiles'],
  ['mobileExportBtn', 'desktopExportBtn', 'exportContent'],
  ['aboutBtn', 'desktopAboutBtn', 'showAboutDialog'],
];
const MENU_BAR = [
  ['desktopLoginBtn', 'handleLoginButtonClick'],
  ['desktopInsertBtn', 'showInsertMenu'],
  ['desktopAIBtn', 'showAIPanel'],
];

async function probe(page, operation) {
  await page.evaluate((name) => {
    window.__reached = [];
    window[name] = (...args) => window.__reached.push([name, ...args]);
  }, operation);
}

function reached(page) {
  return page.evaluate(() => window.__reached);
}

/** Clicks an entry without its operation (nothing may break), then with a probe: reached once. */
async function assertReaches(page, click, operation, label) {
  await page.evaluate((name) => {
    window.__withoutProbe = window[name];
    delete window[name];
  }, operation);
  await click();
  // Where the feature is built, the first click opened it; its sheet must not cover the next click.
  await page.evaluate(() => window.quilloryTestHooks.hideMobileActionSheet?.());
  await probe(page, operation);
  await click();
  assert.deepEqual((await reached(page)).map(([name]) => name), [operation], label);
  // Operations this build has come back for the next entry.
  await page.evaluate((name) => {
    if (window.__withoutProbe) window[name] = window.__withoutProbe;
    else delete window[name];
  }, operation);
}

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
    for (const [id, operation] of BOTTOM_TOOLBAR) await assertReaches(page, () => page.click(`#${id}`), operation, id);
    // The save button waits for an explicit save and confirms it.
    await recordMessages(page);
    await probe(page, 'saveCurrentFile');
    await page.click('#mobileBottomSaveBtn');
    await waitForMessage(page, '保存成功');
    assert.deepEqual(await reached(page), [['saveCurrentFile', true]]);

    await page.click('#mobileBottomFileListBtn');
    assert.equal(await page.getAttribute('#fileListSidebar', 'class'), 'file-list-sidebar show');
    await page.click('#mobileBottomFileListBtn');
    await page.click('#mobileBottomSettingsBtn');
    await page.waitForSelector('#settingsModalOverlay.show');
    // Undo and redo go to the editor's undo manager.
    await page.evaluate(() => {
      window.__reached = [];
      const inner = { undo: { undo: (record) => window.__reached.push(['undo', record === inner]), redo: (record) => window.__reached.push(['redo', record === inner]) } };
      window.vditor = { vditor: inner };
      document.getElementById('settingsModalOverlay').classList.remove('show');
    });
    await page.click('#mobileUndoBtn');
    await page.click('#mobileRedoBtn');
    assert.deepEqual(await reached(page), [['undo', true], ['redo', true]]);
    assert.deepEqual(unexpectedProblems(problems), []);
    await context.close();
  });

  test('overflow menus of both styles, and the menu bar', async () => {
    for (const uiMode of ['mobile', 'desktop']) {
      const { context, page, problems } = await startPage(served.browser, served.server.origin, { settings: { uiMode } });
      const menu = uiMode === 'mobile' ? 'mobileMenuBtn' : 'desktopMoreBtn';
      const dropdown = uiMode === 'mobile' ? 'mobileDropdown' : 'desktopMoreDropdown';
      for (const [mobileId, desktopId, operation] of OVERFLOW) {
        const entry = uiMode === 'mobile' ? mobileId : desktopId;
        await recordMessages(page);
        await assertReaches(page, () => clickEntry(page, menu, entry), operation, entry);
        assert.equal(await page.isVisible(`#${dropdown}`), false, `${entry} closes its menu`);
      }
      if (uiMode === 'desktop') {
        for (const [id, operation] of MENU_BAR) await assertReaches(page, () => page.click(`#${id}`), operation, id);
        await page.click('#desktopSettingsBtn');
        await page.waitForSelector('#settingsModalOverlay.show');
      }
      assert.deepEqual(unexpectedProblems(problems), [], uiMode);
      await context.close();
    }
  });

  test('open local file without the feature says so; clear asks and empties the document', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, { settings: { uiMode: 'desktop' } });
    await recordMessages(page);
    await clickEntry(page, 'desktopMoreBtn', 'desktopOpenLocalFileBtn');
    await waitForMessage(page, '打开本地文件失败');

    await page.evaluate(() => {
      window.__values = [];
      window.__saves = 0;
      window.vditor = { setValue: (value) => window.__values.push(value) };
      window.currentFileId = 'f1';
      window.quilloryTestHooks.startAutoSave = () => (window.__saves += 1);
    });
    await clickEntry(page, 'desktopMoreBtn', 'desktopClearBtn');
    await page.click('.custom-dialog-cancel');
    assert.deepEqual(await page.evaluate(() => window.__values), []);
    await clickEntry(page, 'desktopMoreBtn', 'desktopClearBtn');
    assert.equal(await page.textContent('.custom-dialog-message'), '确定要清空当前文件的内容吗？');
    await page.click('.custom-dialog-confirm');
    await waitForMessage(page, '内容已清空');
    assert.deepEqual(await page.evaluate(() => [window.__values, window.unsavedChanges.f1, window.__saves]), [[''], true, 1]);
    await context.close();
  });
});

describe('menus', () => {
  test('the menu bar shows shortcut suffixes; its dropdowns open below it, one at a time, and close on a click outside', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, { settings: { uiMode: 'desktop' } });
    const labels = await page.$$eval('#desktopToolbar button', (buttons) => buttons.map((button) => `${button.textContent}|${button.title}`));
    assert.deepEqual(labels, ['文件(F)|文件 [F]', '登录(U)|登录 [U]', '插入(I)|插入 [I]', 'AI助手(A)|AI助手 [A]', '编辑(E)|编辑 [E]', '设置(S)|设置 [S]', '更多(M)|更多 [M]']);

    await page.click('#desktopEditBtn');
    const placement = await page.evaluate(() => {
      const button = document.getElementById('desktopEditBtn').getBoundingClientRect();
      const menu = document.getElementById('desktopEditDropdown');
      const box = menu.getBoundingClientRect();
      const bar = document.querySelector('.mobile-toolbar-container').getBoundingClientRect();
      return { top: box.top, left: box.left, buttonBottom: button.bottom, barBottom: bar.bottom, buttonLeft: button.left, z: menu.style.zIndex };
    });
    // Just below the bar and its 1px border (the guest notice pushes both down), never over it.
    assert.equal(placement.top, Math.max(placement.buttonBottom + 2, placement.barBottom));
    assert.equal(placement.left, placement.buttonLeft);
    assert.equal(placement.z, '1200');
    await page.click('#desktopMoreBtn');
    assert.deepEqual(await page.evaluate(() => ['desktopEditDropdown', 'desktopMoreDropdown'].map((id) => document.getElementById(id).classList.contains('show'))), [false, true]);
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
      window.quilloryTestHooks.wireMenus();
      window.quilloryTestHooks.wireMenus();
    });
    await openSettings(page);
    await page.selectOption('#fontSizeSelect', '18px');
    await page.click('#saveSettingsBtn');
    await page.waitForSelector('#settingsModalOverlay', { state: 'hidden' });
    await probe(page, 'showFindDialog');
    await clickEntry(page, 'mobileMenuBtn', 'mobileFindBtn');
    await probe(page, 'showFormulaPicker');
    await page.click('#mobileFormulaBtn');
    assert.equal((await reached(page)).length, 1);
    await page.click('#modeToggle');
    assert.equal(await page.evaluate(() => window.nightMode), true);
    await page.click('#modeToggle');
    assert.equal(await page.evaluate(() => window.nightMode), false);
    await page.click('#mobileMenuBtn');
    assert.equal(await page.isVisible('#mobileDropdown'), true, 'one toggle per click keeps the menu open');
    await context.close();
  });

  test('presentation mode hides both toolbars until full screen ends', async () => {
    const { context, page } = await startPage(served.browser, served.server.origin, { settings: { uiMode: 'desktop' } });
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
