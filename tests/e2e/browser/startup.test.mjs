// The page in a real Chromium: start-up, regions, language, notices and the text engine.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { publishedSurface } from '../lib/publishedSurface.mjs';
import { openPage, suiteHooksLoaded, useServedPage } from './harness.mjs';

const suite = useServedPage();

async function started(page) {
  await page.waitForFunction(() => document.getElementById('loading')?.classList.contains('hidden'));
}

describe('start-up', () => {
  test('the page starts in Chinese with every region and no uncaught error', async () => {
    const { context, page, problems } = await openPage(suite.browser, suite.server.origin);
    await started(page);
    const state = await page.evaluate(
      (ids) => ({
        missing: ids.filter((id) => !document.getElementById(id)),
        lang: document.documentElement.lang,
        title: document.title,
        loadingText: document.querySelector('#loading [data-i18n="loading"]').textContent,
        storedLanguage: localStorage.getItem('vditor_language'),
        electron: typeof window.electron,
        desktopRuntime: typeof window.desktopRuntime,
        nativeFileOps: typeof window.nativeFileOps?.saveFile,
        sessionId: window.appSessionId,
        modal: document.querySelectorAll('.modal-overlay').length,
        editorClass: document.querySelector('.editor-container > #vditor') !== null,
      }),
      publishedSurface().elements,
    );
    assert.deepEqual(state.missing, []);
    assert.equal(state.lang, 'zh-CN');
    assert.equal(state.title, 'Quillory');
    assert.equal(state.loadingText, '正在启动编辑器...');
    assert.equal(state.storedLanguage, 'zh');
    assert.equal(state.electron, 'undefined');
    assert.equal(state.desktopRuntime, 'undefined');
    assert.equal(state.nativeFileOps, 'function');
    assert.match(state.sessionId, /^session_\d+_[0-9a-z]{8}$/);
    assert.equal(state.modal, 13);
    assert.ok(state.editorClass);
    assert.deepEqual(
      problems.filter((line) => line.startsWith('uncaught')),
      [],
    );
    await context.close();
  });

  test('the text engine becomes ready and the gateway converts byte offsets', async () => {
    const { context, page, problems } = await openPage(suite.browser, suite.server.origin);
    await suiteHooksLoaded(page);
    const answers = await page.evaluate(async () => {
      await window.ensureWasmTextEngineReady();
      const gateway = window.wasmTextEngineGateway;
      const found = gateway.findInText('中文😀abc中文abc', 'abc');
      return {
        status: gateway.getStatus(),
        normalized: gateway.normalizePath('  /notes/a.md '),
        basename: gateway.pathBasename('a\\b.md'),
        analyze: gateway.analyze('a\nb').data,
        ranges: found.data.matches.map((match) => `${match.start}-${match.end}`),
        diff: gateway.diff('a\nb', 'a\nc').map((row) => `${row.type}:${row.left}|${row.right}`),
        hidden: gateway.isHiddenCrossSearchFile('notes/.draft.md'),
        search: (() => {
          const { dispatch } = window.suiteHooks;
          dispatch({ type: 'remove', ids: window.files.map((entry) => entry.id) });
          dispatch({
            type: 'add',
            entries: [
              { id: '1', name: 'notes/中文.md', type: 'file', content: '前言😀 Note and NOTES' },
              { id: '2', name: '.hidden/note.md', type: 'file', content: 'note' },
              { id: '3', name: 'notes', type: 'folder' },
            ],
          });
          const answer = gateway.searchFilesDetailed('note').data;
          return answer.files
            .map((file) => `${file.filename}:${file.hits.map((hit) => `${hit.start}-${hit.end}`).join(',')}`)
            .concat(`${answer.fileCount}/${answer.totalMatches}`);
        })(),
        loader: performance
          .getEntriesByType('resource')
          .map((entry) => entry.name)
          .find((name) => name.includes('text_engine.js')),
      };
    });
    assert.deepEqual(answers.status, { enabled: true, ready: true, disabledByError: false, initError: null });
    assert.equal(answers.normalized, 'notes/a');
    assert.equal(answers.basename, 'b.md');
    assert.deepEqual(
      { lines: answers.analyze.lines, words: answers.analyze.words, chars: answers.analyze.chars },
      { lines: 2, words: 2, chars: 3 },
    );
    assert.deepEqual(answers.ranges, ['4-7', '9-12']);
    assert.deepEqual(answers.diff, ['same:a|a', 'removed:b|', 'added:|c']);
    assert.equal(answers.hidden, true);
    assert.deepEqual(answers.search, ['notes/中文.md:5-9,14-18', '1/2']);
    assert.match(answers.loader, /text_engine\.js\?v=v420$/);
    assert.deepEqual(
      problems.filter((line) => line.startsWith('uncaught')),
      [],
    );
    await context.close();
  });

  test('a missing engine artifact is looked for again; a failing one disables the engine for the page', async () => {
    let missing = true;
    let loaderRequests = 0;
    const { context, page, problems } = await openPage(suite.browser, suite.server.origin, {
      beforeLoad: (page) =>
        page.route(/\/wasm_text_engine\//, (route) => {
          if (route.request().url().includes('text_engine.js')) loaderRequests += 1;
          if (missing) return route.fulfill({ status: 404, contentType: 'text/html', body: '<h1>not found</h1>' });
          return route.fulfill({
            status: 200,
            contentType: 'text/javascript',
            body: 'export default async () => { throw new Error("boom"); };',
          });
        }),
    });
    const first = await page.evaluate(async () => ({
      answer: await window.wasmTextEngineGateway.init(),
      status: window.wasmTextEngineGateway.getStatus(),
      find: window.wasmTextEngineGateway.findInText('abc', 'b'),
      diff: window.wasmTextEngineGateway.diff('a', 'b'),
      path: (() => {
        try {
          return window.wasmTextEngineGateway.normalizePath('a.md');
        } catch (error) {
          return error.message;
        }
      })(),
      startup: await window.ensureWasmTextEngineReady().then(
        () => 'ready',
        (error) => error.message,
      ),
    }));
    assert.deepEqual(first, {
      answer: { code: 500, message: 'Text engine artifact not found' },
      status: { enabled: true, ready: false, disabledByError: false, initError: null },
      find: { code: 500, message: 'smart find unavailable' },
      diff: null,
      path: 'smart normalizePath unavailable',
      startup: 'Text engine artifact not found',
    });
    missing = false;
    const second = await page.evaluate(() => window.wasmTextEngineGateway.init());
    assert.equal(second.code, 500);
    assert.match(second.message, /^init failed: boom/);
    const requestsAfterFailure = loaderRequests;
    const third = await page.evaluate(async () => ({
      answer: await window.wasmTextEngineGateway.init(),
      status: window.wasmTextEngineGateway.getStatus(),
    }));
    assert.deepEqual(third.answer, second);
    assert.deepEqual(third.status, { enabled: true, ready: false, disabledByError: true, initError: second.message });
    assert.equal(loaderRequests, requestsAfterFailure);
    assert.deepEqual(
      problems.filter((line) => line.startsWith('uncaught')),
      [],
    );
    await context.close();
  });

  test('English chosen once survives a reload', async () => {
    const { context, page } = await openPage(suite.browser, suite.server.origin);
    await started(page);
    await page.evaluate(() => window.i18n.setLanguage('en'));
    await page.reload();
    await started(page);
    await page.waitForSelector('#topNoticeBanner.type-guest');
    const texts = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      loading: document.querySelector('#loading [data-i18n="loading"]').textContent,
      settingsTitle: document.getElementById('mobileSettingsBtn').title,
      placeholder: document.getElementById('fileListSearchInput').placeholder,
      preview: window.i18n.t('preview'),
      guest: document.querySelector('#topNoticeBanner .notice-text').textContent,
    }));
    assert.deepEqual(texts, {
      lang: 'en',
      loading: 'Loading Quillory...',
      settingsTitle: 'Settings',
      placeholder: 'Search file names or content...',
      preview: 'Preview:',
      guest:
        "As a guest user, uploaded images and files are kept for only 2 hours. Log in for permanent storage and automatic server sync. Don't remind again",
    });
    await context.close();
  });
});

describe('top notices', () => {
  const bannerState = (page) =>
    page.evaluate(() => ({
      type: document.getElementById('topNoticeBanner').className,
      visible: document.getElementById('topNoticeBanner').style.display === 'flex',
      bodyClass: document.body.classList.contains('has-top-notice'),
      text: document.querySelector('#topNoticeBanner .notice-text').textContent,
    }));

  test('going offline shows the network notice and coming back online hides it', async () => {
    const { context, page } = await openPage(suite.browser, suite.server.origin);
    await page.waitForSelector('#topNoticeBanner.type-guest');
    await context.setOffline(true);
    await page.waitForSelector('#topNoticeBanner.type-network-error');
    assert.deepEqual(await bannerState(page), {
      type: 'top-notice-banner type-network-error',
      visible: true,
      bodyClass: true,
      text: '网络异常，请检查网络连接',
    });
    await context.setOffline(false);
    await page.waitForFunction(() => document.getElementById('topNoticeBanner').style.display === 'none');
    assert.equal((await bannerState(page)).bodyClass, false);
    await context.close();
  });

  test('the guest notice survives an online event and, once dismissed, stays away after a reload', async () => {
    const { context, page } = await openPage(suite.browser, suite.server.origin);
    await page.waitForSelector('#topNoticeBanner.type-guest');
    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    assert.equal((await bannerState(page)).visible, true);
    await page.click('#guestBannerDismissLink');
    assert.equal((await bannerState(page)).visible, false);
    await page.reload();
    await started(page);
    await page.evaluate(() => window.ensureWasmTextEngineReady().catch(() => {}));
    assert.equal((await bannerState(page)).visible, false);
    await context.close();
  });

  test('the cookie notice appears only in the listed time zones until accepted', async () => {
    const paris = await openPage(suite.browser, suite.server.origin, {
      contextOptions: { timezoneId: 'Europe/Paris' },
    });
    await paris.page.waitForSelector('#cookieConsentBanner.show');
    await paris.page.click('#acceptCookiesBtn');
    assert.equal(await paris.page.evaluate(() => localStorage.getItem('cookieConsent')), 'true');
    await paris.page.reload();
    await started(paris.page);
    assert.equal(await paris.page.isVisible('#cookieConsentBanner'), false);
    await paris.context.close();

    const tokyo = await openPage(suite.browser, suite.server.origin, { contextOptions: { timezoneId: 'Asia/Tokyo' } });
    await started(tokyo.page);
    assert.equal(await tokyo.page.isVisible('#cookieConsentBanner'), false);
    await tokyo.context.close();
  });

  test('a share address starts in editor mode even when the setting asks for the file list', async () => {
    const { context, page } = await openPage(suite.browser, suite.server.origin, {
      initScript: () => localStorage.setItem('vditor_settings', JSON.stringify({ defaultFileOpening: 'fileList' })),
    });
    await started(page);
    assert.equal(await page.evaluate(() => document.body.classList.contains('file-management-mode')), true);
    await page.goto(`${suite.server.origin}/index.html?share_id=abc`);
    await started(page);
    const state = await page.evaluate(() => ({
      management: document.body.classList.contains('file-management-mode'),
      flag: window.isFileManagementMode,
    }));
    assert.deepEqual(state, { management: false, flag: false });
    await context.close();
  });
});
