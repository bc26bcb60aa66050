// Messages and promise dialogs in a real Chromium: results, order, dismissal and inert text.

import assert from 'node:assert/strict';
import { beforeEach, afterEach, describe, test } from 'node:test';
import { openPage, useServedPage } from './harness.mjs';
import { startPage } from './shellPage.mjs';

const suite = useServedPage();
let session;
beforeEach(async () => {
  session = await openPage(suite.browser, suite.server.origin);
  await session.page.waitForFunction(
    () => typeof window.customConfirm === 'function' && document.readyState === 'complete',
  );
});
afterEach(async () => {
  await session.context.close();
});

const HOSTILE = `<img src=x onerror="window.__pwned=1"><script>window.__pwned=2</script>"'&amp;`;

/** Starts a dialog call in the page and keeps its promise under `name`. */
function ask(page, name, call) {
  return page.evaluate(
    ({ name, call }) => {
      window.__results ??= {};
      window.__results[name] = 'pending';
      Promise.resolve(new Function(`return ${call}`)()).then((value) => {
        window.__results[name] = value === undefined ? 'undefined' : value;
      });
    },
    { name, call },
  );
}

async function result(page, name) {
  await page.waitForFunction((key) => window.__results[key] !== 'pending', name);
  return page.evaluate((key) => window.__results[key], name);
}

describe('promise dialogs', () => {
  test('two confirms in a row show one after the other and resolve separately', async () => {
    const { page } = session;
    await ask(page, 'first', `customConfirm('first?')`);
    await ask(page, 'second', `customConfirm('second?')`);
    assert.equal(await page.textContent('.custom-dialog-message'), 'first?');
    assert.equal(await page.locator('.custom-dialog-box').count(), 1);
    await page.click('.custom-dialog-confirm');
    assert.equal(await result(page, 'first'), true);
    assert.equal(await page.evaluate(() => window.__results.second), 'pending');
    assert.equal(await page.textContent('.custom-dialog-message'), 'second?');
    await page.keyboard.press('Escape');
    assert.equal(await result(page, 'second'), false);
    assert.equal(await page.locator('.custom-dialog-overlay').count(), 0);
  });

  test('alert, prompt and close-button results', async () => {
    const { page } = session;
    await ask(page, 'alert', `customAlert('saved')`);
    assert.equal(await page.textContent('.custom-dialog-confirm'), '确定');
    await page.click('.custom-dialog-confirm');
    assert.equal(await result(page, 'alert'), 'undefined');

    await ask(page, 'dismissedAlert', `customAlert('x', { showCloseButton: true })`);
    await page.click('.custom-dialog-close');
    assert.equal(await result(page, 'dismissedAlert'), false);

    await ask(page, 'quoted', `customPrompt('name?', { defaultValue: 'say "hi" <b>', placeholder: 'a "b"' })`);
    assert.equal(await page.inputValue('.custom-dialog-input'), 'say "hi" <b>');
    assert.equal(await page.getAttribute('.custom-dialog-input', 'placeholder'), 'a "b"');
    await page.waitForFunction(() => document.activeElement?.classList.contains('custom-dialog-input'));
    await page.keyboard.press('Enter');
    assert.equal(await result(page, 'quoted'), 'say "hi" <b>');

    await ask(page, 'empty', `customPrompt('name?')`);
    await page.click('.custom-dialog-confirm');
    assert.equal(await result(page, 'empty'), '');

    await page.evaluate(() => {
      const field = document.getElementById('fileListSearchInput');
      document.getElementById('fileListSidebar').classList.add('show');
      document.getElementById('fileListSearchPanel').classList.add('show');
      field.focus();
    });
    await ask(page, 'cancelled', `customPrompt('name?', { defaultValue: 'kept' })`);
    await page.click('.custom-dialog-cancel');
    assert.equal(await result(page, 'cancelled'), null);
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'fileListSearchInput');
  });

  test('a dialog that is not dismissible ignores Escape and clicks beside it', async () => {
    const { page } = session;
    await ask(
      page,
      'locked',
      `customConfirm('sure?', { dismissible: false, title: 'T', confirmText: 'Yes', cancelText: 'No' })`,
    );
    await page.keyboard.press('Escape');
    await page.mouse.click(5, 5);
    assert.equal(await page.evaluate(() => window.__results.locked), 'pending');
    assert.equal(await page.textContent('.custom-dialog-cancel'), 'No');
    await page.click('.custom-dialog-cancel');
    assert.equal(await result(page, 'locked'), false);

    await ask(page, 'overlay', `customConfirm('sure?')`);
    await page.mouse.click(5, 5);
    assert.equal(await result(page, 'overlay'), false);
  });

  test('program line breaks and escaped names show; hostile text stays text and runs nothing', async () => {
    const { page } = session;
    await ask(page, 'lines', `customAlert('one<br>two &amp; ' + '&lt;b&gt;x&lt;/b&gt;', { title: 'a<br/>b' })`);
    assert.equal(await page.locator('.custom-dialog-message br').count(), 1);
    assert.equal(await page.textContent('.custom-dialog-message'), 'onetwo & <b>x</b>');
    assert.equal(await page.locator('.custom-dialog-message b').count(), 0);
    await page.click('.custom-dialog-confirm');
    await result(page, 'lines');

    await page.evaluate((hostile) => {
      window.showMessage(hostile, 'error');
      window.showUploadStatus(hostile, 'info');
      window.showSyncStatus(hostile, 'error');
      window.showTopNoticeBanner('network-error', hostile, 'fas fa-exclamation-triangle');
      window.showMobileActionSheet(hostile, [{ icon: '<i class="fas fa-file"></i>', text: hostile }]);
      window.customPrompt(hostile, { title: hostile, defaultValue: hostile, placeholder: hostile });
    }, HOSTILE);
    await page.waitForSelector('.custom-dialog-input');
    const shown = await page.evaluate(() => ({
      message: document.querySelector('.toast-message').textContent,
      upload: document.querySelector('.upload-status').textContent,
      sync: document.getElementById('syncText').textContent,
      notice: document.querySelector('#topNoticeBanner .notice-text').textContent,
      sheet: document.querySelector('.action-sheet-text').textContent,
      sheetTitle: document.querySelector('.action-sheet-title').textContent,
      dialogTitle: document.querySelector('.custom-dialog-title').textContent,
      dialogMessage: document.querySelector('.custom-dialog-message').textContent,
      input: document.querySelector('.custom-dialog-input').value,
      placeholder: document.querySelector('.custom-dialog-input').placeholder,
      injected: document.querySelectorAll('body img, body script:not([src])').length,
    }));
    const decoded = HOSTILE.replace('&amp;', '&');
    assert.deepEqual(shown, {
      message: HOSTILE,
      upload: HOSTILE,
      sync: HOSTILE,
      notice: HOSTILE,
      sheet: HOSTILE,
      sheetTitle: HOSTILE,
      dialogTitle: decoded,
      dialogMessage: decoded,
      input: HOSTILE,
      placeholder: HOSTILE,
      injected: 0,
    });
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    assert.deepEqual(
      session.problems.filter((line) => line.startsWith('uncaught')),
      [],
    );
  });
});

describe('transient messages', () => {
  test('messages last three seconds, the sync result two, and only one upload line shows', async () => {
    const { page } = session;
    const start = await page.evaluate(() => {
      window.showMessage('saved', 'success');
      window.showUploadStatus('first');
      window.showUploadStatus('second', 'success');
      window.showSyncStatus('syncing');
      window.showSyncStatus('done', 'success');
      return performance.now();
    });
    const now = await page.evaluate(() => ({
      uploads: [...document.querySelectorAll('.upload-status')].map((node) => `${node.className}:${node.textContent}`),
      toast: document.querySelector('.toast-message').className,
      sync: document.getElementById('syncStatus').className,
    }));
    assert.deepEqual(now, {
      uploads: ['upload-status success:second'],
      toast: 'toast-message toast-success',
      sync: 'sync-status success syncing',
    });
    await page.waitForFunction(() => !document.getElementById('syncStatus').classList.contains('syncing'));
    const syncHiddenAt = await page.evaluate(() => performance.now());
    await page.waitForFunction(
      () => !document.querySelector('.toast-message') && !document.querySelector('.upload-status'),
    );
    const goneAt = await page.evaluate(() => performance.now());
    assert.ok(syncHiddenAt - start >= 1900, `sync status hid after ${syncHiddenAt - start} ms`);
    assert.ok(goneAt - start >= 2900, `messages went after ${goneAt - start} ms`);
  });

  test('messages and statuses stand in one column below the banner and the toolbar, none over another', async () => {
    const { page } = session;
    await page.waitForSelector('#topNoticeBanner', { state: 'visible' });
    await page.evaluate(() => {
      window.showMessage('first', 'success');
      window.showUploadStatus('uploading');
      window.showMessage('second, a longer message that needs more than one line to say what it says', 'error');
      window.showSyncStatus('syncing');
      window.showMessage('third');
    });
    const layout = await page.evaluate(() => {
      const box = (node) => {
        const { top, bottom, left, right } = node.getBoundingClientRect();
        return { top, bottom, left, right };
      };
      const shown = [...document.querySelectorAll('.toast-message, .upload-status, #syncStatus')];
      return {
        above: Math.max(
          box(document.getElementById('topNoticeBanner')).bottom,
          box(document.querySelector('.mobile-toolbar-container')).bottom,
        ),
        order: shown.map((node) => node.textContent.trim().split(',')[0]),
        boxes: shown.map(box),
      };
    });
    // The sync status heads the column, the rest follow in the order they came.
    assert.deepEqual(layout.order, ['syncing', 'first', 'uploading', 'second', 'third']);
    for (const [index, item] of layout.boxes.entries()) {
      assert.ok(item.top >= layout.above, `${layout.order[index]} starts below the banner and the toolbar`);
      const next = layout.boxes[index + 1];
      if (next) assert.ok(next.top >= item.bottom, `${layout.order[index + 1]} starts below ${layout.order[index]}`);
    }
  });

  test('a new syncing state is not hidden by the timer of an earlier result', async () => {
    const { page } = session;
    await page.evaluate(() => {
      window.showSyncStatus('done', 'success');
      window.showSyncStatus('again');
    });
    await new Promise((done) => setTimeout(done, 2500));
    assert.equal(await page.getAttribute('#syncStatus', 'class'), 'sync-status syncing');
  });

  test('the action sheet runs the chosen action and hides; a click on its overlay hides it', async () => {
    const { page } = session;
    await page.evaluate(() => {
      window.showMobileActionSheet('Pick', [
        {
          icon: '<i class="fas fa-file"></i>',
          text: 'One',
          action: () => {
            window.__picked = 'one';
          },
        },
        {
          icon: '<i class="fas fa-folder"></i>',
          text: 'Two',
          action: () => {
            window.__picked = 'two';
          },
        },
      ]);
    });
    await page.locator('.action-sheet-item').nth(1).click();
    assert.equal(await page.evaluate(() => window.__picked), 'two');
    assert.equal(await page.isVisible('#mobileActionSheet'), false);
    await page.evaluate(() => window.showMobileActionSheet('Pick', [{ text: 'One' }]));
    await page.mouse.click(5, 300);
    assert.equal(await page.isVisible('#mobileActionSheetOverlay'), false);
  });

  test('the action sheet is a dialog: shortcuts wait behind it, Escape closes it, the focus stays', async () => {
    const { context, page } = await startPage(suite.browser, suite.server.origin, { settings: { uiMode: 'desktop' } });
    await page.click('#desktopInsertBtn');
    await page.waitForSelector('#mobileActionSheet.show');
    await page.keyboard.press('Control+Shift+L');
    assert.equal(await page.evaluate(() => window.nightMode), false);
    await page.keyboard.press('Escape');
    assert.deepEqual(
      await page.evaluate(() => [
        document.getElementById('mobileActionSheet').classList.contains('show'),
        document.getElementById('mobileActionSheetOverlay').classList.contains('show'),
        document.activeElement.id,
      ]),
      [false, false, 'desktopInsertBtn'],
    );
    await page.keyboard.press('Control+Shift+L');
    await page.waitForFunction(() => window.nightMode === true);
    await context.close();
  });
});
