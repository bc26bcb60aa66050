// The client version check against a stand-in desktop program and a routed version file.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openPage, useServedPage } from './harness.mjs';
import { installHostStandIn } from './hostStandIn.mjs';

const VERSION_FILE = 'http://127.0.0.1:8787/version.txt';

const suite = useServedPage();

function recordOpenedWindows() {
  window.__openedWindows = [];
  window.open = (...args) => {
    window.__openedWindows.push(args);
    return null;
  };
}

describe('version check', () => {
  test('in the desktop program: prompt, postpone, interval, forced check and acceptance', async () => {
    let versionText = 'v2.6.4\nrelease notes';
    let status = 200;
    const { context, page } = await openPage(suite.browser, suite.server.origin, {
      initScript: `(${installHostStandIn})(); (${recordOpenedWindows})();`,
      beforeLoad: (page) =>
        page.route(VERSION_FILE, (route) => route.fulfill({ status, body: versionText, contentType: 'text/plain' })),
    });
    // The automatic check 1.8 s after start finds 2.6.4 and asks.
    await page.waitForSelector('.custom-dialog-box', { timeout: 15000 });
    const prompt = await page.evaluate(() => ({
      title: document.querySelector('.custom-dialog-title').textContent,
      message: document.querySelector('.custom-dialog-message').textContent,
      buttons: [...document.querySelectorAll('.custom-dialog-btn')].map((button) => button.textContent),
      close: document.querySelector('.custom-dialog-close') !== null,
    }));
    assert.deepEqual(prompt, {
      title: '发现新版本',
      message: '检测到新版本。\n\n当前版本：2.6.3\n最新版本：2.6.4\n\n是否立即更新？',
      buttons: ['稍后', '立即更新'],
      close: true,
    });
    await page.click('.custom-dialog-cancel');
    await page.waitForFunction(() => localStorage.getItem('vditor_native_version_dismissed') === '2.6.4');

    const check = (options) =>
      page.evaluate(
        (opts) =>
          window
            .checkNativeAppVersionUpdate(opts)
            .then((answer) => `${answer.code} ${answer.message} ${answer.data.status}`),
        options,
      );
    assert.equal(await check(), '200 skip by interval skipped-interval');
    await page.evaluate(() => localStorage.removeItem('vditor_native_version_check_at'));
    assert.equal(await check(), '200 dismissed already dismissed');

    const forced = check({ force: true });
    await page.waitForSelector('.custom-dialog-confirm');
    await page.click('.custom-dialog-confirm');
    assert.equal(await forced, '200 update accepted update-accepted');
    assert.deepEqual(
      await page.evaluate(() => ({
        opened: window.__openedWindows,
        dismissed: localStorage.getItem('vditor_native_version_dismissed'),
      })),
      {
        opened: [['http://127.0.0.1:8787/nativeapp/linux/quillory_linux.deb', '_blank', 'noopener,noreferrer']],
        dismissed: null,
      },
    );

    versionText = '2.6.3.0';
    assert.equal(await check({ force: true }), '200 already latest already-latest');

    status = 503;
    await page.evaluate(() => localStorage.removeItem('vditor_native_version_check_at'));
    assert.equal(await check(), '500 fetch remote version failed error');
    assert.ok(Number(await page.evaluate(() => localStorage.getItem('vditor_native_version_check_at'))) > 0);
    assert.equal(await check(), '200 skip by interval skipped-interval');
    await context.close();
  });

  test('in a browser the automatic check answers skipped without any request', async () => {
    let requests = 0;
    const { context, page } = await openPage(suite.browser, suite.server.origin, {
      beforeLoad: (page) =>
        page.route(VERSION_FILE, (route) => {
          requests += 1;
          return route.fulfill({ status: 200, body: '9.9.9' });
        }),
    });
    // Past the moment the automatic check runs (1.8 s after the DOM-ready event).
    await page.waitForFunction(() => {
      const navigation = performance.getEntriesByType('navigation')[0];
      return navigation?.domContentLoadedEventEnd > 0 && performance.now() > navigation.domContentLoadedEventEnd + 2300;
    });
    const answer = await page.evaluate(() => window.checkNativeAppVersionUpdate());
    assert.deepEqual(answer, {
      code: 200,
      message: 'skip non-native runtime',
      data: { status: 'skipped', runtime: 'web' },
    });
    assert.equal(requests, 0);
    await context.close();
  });
});
