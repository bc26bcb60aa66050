// The host bridge against a stand-in of the desktop program's script interface, and the
// browser fallbacks without it.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { distDir, openPage, useServedPage } from './harness.mjs';
import { installHostStandIn } from './hostStandIn.mjs';
import { openSettings, startPage } from './shellPage.mjs';

const suite = useServedPage();

function openInHost(initScript) {
  return openPage(suite.browser, suite.server.origin, {
    initScript: `(${installHostStandIn})(); ${initScript ? `(${initScript})();` : ''}`,
  });
}

const calls = (page) =>
  page.evaluate(() =>
    window.__host.calls.map(([name, args]) =>
      typeof args === 'object' ? `${name} ${JSON.stringify(args)}` : `${name} ${args ?? ''}`.trim(),
    ),
  );

describe('inside the desktop program', () => {
  test('the bridge is published and reads go the right way', async () => {
    const { context, page } = await openInHost();
    await page.waitForFunction(() => document.readyState === 'complete');
    const flags = await page.evaluate(() => ({
      electron: window.electron.isElectron && window.electron.isNativeHost,
      runtime: window.desktopRuntime,
      native: window.nativeFileOps.isNativeHostRuntime,
    }));
    assert.deepEqual(flags, { electron: true, runtime: { type: 'quillory-desktop' }, native: true });

    const reads = await page.evaluate(async () => {
      window.__host.calls = [];
      const viaAddress = await window.electron.readLocalFile('file:///home/u/a.md');
      const outside = await window.electron.readLocalFile('/home/u/a.md');
      const inside = await window.electron.readLocalFile('/home/u/.local/share/quillory/notes.md');
      const drive = await window.electron.writeLocalFile('C:\\notes\\a.md', 'x');
      return { viaAddress: viaAddress.content, outside: outside.content, inside, drive: drive.success };
    });
    assert.deepEqual(reads, {
      viaAddress: '# outside',
      outside: '# outside',
      inside: {
        canceled: false,
        success: true,
        path: '/home/u/.local/share/quillory/notes.md',
        name: 'notes.md',
        content: '# inside',
        error: null,
        localFileMode: 'quillory-desktop',
      },
      drive: true,
    });
    assert.deepEqual(await calls(page), [
      'read_local_file {"filePath":"file:///home/u/a.md"}',
      'fs.readTextFile /home/u/a.md',
      'read_local_file {"filePath":"/home/u/a.md"}',
      'fs.readTextFile /home/u/.local/share/quillory/notes.md',
      'write_local_file {"filePath":"C:\\\\notes\\\\a.md","content":"x"}',
    ]);
    await context.close();
  });

  test('addresses leave through the host command; script addresses never run or replace the page', async () => {
    const { context, page } = await openInHost(() => {
      window.__openedWindows = [];
      window.open = (...args) => {
        window.__openedWindows.push(args[0]);
        return null;
      };
    });
    await page.waitForFunction(() => document.readyState === 'complete');
    const before = page.url();
    const outcome = await page.evaluate(async () => {
      window.__host.calls = [];
      await window.nativeFileOps.openExternalUrl(' https://example.org/help ');
      await window.electron.openExternalUrl('https://example.org/docs');
      await window.electron.openExternalUrl('javascript:window.__ran=1');
      const refused = await window.nativeFileOps.openExternalUrl('javascript:window.__ran=2').then(
        () => 'opened',
        (error) => error.message,
      );
      const empty = await window.electron.openExternalUrl('  ').then(
        () => 'opened',
        (error) => error.message,
      );
      return { refused, empty, opened: window.__openedWindows, ran: window.__ran ?? null };
    });
    assert.deepEqual(outcome, { refused: 'Unsupported URL', empty: 'URL is required', opened: [], ran: null });
    assert.equal(page.url(), before);
    assert.deepEqual(
      (await calls(page)).filter((line) => line.startsWith('open_external_url')),
      [
        'open_external_url {"url":"https://example.org/help"}',
        'open_external_url {"url":"https://example.org/docs"}',
        'open_external_url {"url":"javascript:window.__ran=1"}',
        'open_external_url {"url":"javascript:window.__ran=2"}',
      ],
    );
    await context.close();
  });

  test('the open dialog: cancelled, and a file outside the plug-in scope', async () => {
    const { context, page } = await openInHost();
    await page.waitForFunction(() => document.readyState === 'complete');
    const answers = await page.evaluate(async () => {
      const cancelled = await window.electron.openLocalFileDialog();
      window.__host.dialogSelection = ['/home/u/a.md'];
      const picked = await window.electron.openLocalFileDialog();
      window.__host.dialogSelection = '/home/u/missing.md';
      const missing = await window.electron.openLocalFileDialog();
      return { cancelled, picked, missing };
    });
    assert.deepEqual(answers.cancelled, {
      canceled: true,
      success: null,
      path: null,
      name: null,
      content: null,
      error: null,
      localFileMode: null,
    });
    assert.equal(answers.picked.canceled, false);
    assert.equal(answers.picked.content, '# outside');
    assert.deepEqual(answers.missing, {
      canceled: false,
      success: false,
      path: '/home/u/missing.md',
      name: null,
      content: null,
      error: 'File not found',
      localFileMode: null,
    });
    await context.close();
  });

  test('unsubscribing before registration completes still removes the listener', async () => {
    const { context, page } = await openInHost();
    await page.waitForFunction(() => document.readyState === 'complete');
    await page.evaluate(() => {
      window.__host.registrationDelayMs = 200;
      window.__received = [];
      const unsubscribe = window.electron.onOpenLocalFileRequest((path) => window.__received.push(path));
      unsubscribe();
      // Still registered on the host's side: the event must not reach the callback.
      window.__host.emit('open-local-file-request', '/early.md');
    });
    // The registration completes later and is then taken back.
    await page.waitForFunction(() => window.__host.unlistened.includes('open-local-file-request'));
    const outcome = await page.evaluate(() => {
      window.__host.emit('open-local-file-request', '/late.md');
      return { received: window.__received, unlistened: window.__host.unlistened };
    });
    assert.deepEqual(outcome, { received: [], unlistened: ['open-local-file-request'] });
    await context.close();
  });

  test('a path handed over by event and as pending request opens once; the association preference is kept', async () => {
    const { context, page } = await openInHost(() => {
      window.__host.pendingPath = '/home/u/a.md';
    });
    const external = () =>
      page.evaluate(() =>
        window.files
          .filter((entry) => entry.isExternalLocal)
          .map((entry) => [entry.name, entry.localFilePath, entry.content, entry.id === window.currentFileId]),
      );
    await page.waitForFunction(() => window.files.some((entry) => entry.isExternalLocal));
    await page.waitForFunction(() => window.__host.listeners.some((entry) => entry.name === 'open-local-file-request'));
    await page.evaluate(() => {
      window.__host.emit('open-local-file-request', '/home/u/a.md');
      window.__host.emit('open-local-file-request', '/home/u/broken.md');
    });
    await page.waitForSelector('.toast-message.toast-error');
    const state = await page.evaluate(() => ({
      error: document.querySelector('.toast-message.toast-error').textContent,
      association: window.userSettings.mdFileAssociationEnabled,
    }));
    assert.deepEqual(state, { error: '打开本地文件失败：File not found', association: true });
    assert.deepEqual(await external(), [['a.md', '/home/u/a.md', '# outside', true]]);
    await context.close();
  });

  test('saving a fetched image shows the save dialog and writes its bytes; cancelling is no failure', async () => {
    const { context, page } = await openInHost();
    await page.waitForFunction(() => document.readyState === 'complete');
    const size = readFileSync(join(distDir, 'icon.svg')).length;
    const answers = await page.evaluate(async (url) => {
      window.__host.calls = [];
      window.__host.savePath = '/home/u/pictures/icon.svg';
      const image = await window.nativeFileOps.saveFile({ url }, { filename: 'icon.svg' });
      const text = await window.nativeFileOps.saveFile('# hi', { filename: 'a.md', title: 'Save note' });
      window.__host.savePath = null;
      const cancelled = await window.nativeFileOps.saveFile('x', { filename: 'b.md' });
      // A plug-in that may not write where the user chose leaves text to the host command.
      window.__host.pickedPathsInScope = false;
      window.__host.savePath = '/home/u/elsewhere.md';
      const outside = await window.nativeFileOps.saveFile('# out', { filename: 'elsewhere.md' });
      return { image, text, cancelled, outside };
    }, `${suite.server.origin}/icon.svg`);
    assert.deepEqual(answers, {
      image: { canceled: false, path: '/home/u/pictures/icon.svg' },
      text: { canceled: false, path: '/home/u/pictures/icon.svg' },
      cancelled: { canceled: true, path: null },
      outside: { canceled: false, path: '/home/u/elsewhere.md' },
    });
    assert.deepEqual(await calls(page), [
      'dialog.save {"defaultPath":"icon.svg","title":"icon.svg"}',
      `fs.writeFile /home/u/pictures/icon.svg`,
      'dialog.save {"defaultPath":"a.md","title":"Save note"}',
      'fs.writeTextFile /home/u/pictures/icon.svg',
      'dialog.save {"defaultPath":"b.md","title":"b.md"}',
      'dialog.save {"defaultPath":"elsewhere.md","title":"elsewhere.md"}',
      'fs.writeTextFile /home/u/elsewhere.md',
      'write_local_file {"filePath":"/home/u/elsewhere.md","content":"# out"}',
    ]);
    const written = await page.evaluate(() => window.__host.calls.find(([name]) => name === 'fs.writeFile')?.[2]);
    assert.equal(written, size);
    await context.close();
  });
});

describe('on Android, without a save dialog', () => {
  test('a file is uploaded and opened by address, or downloaded when the upload fails', async () => {
    let uploadStatus = 200;
    const uploads = [];
    const { context, page } = await openPage(suite.browser, suite.server.origin, {
      contextOptions: {
        userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/156 Mobile Safari/537.36',
      },
      initScript: `(${installHostStandIn})();`,
      beforeLoad: (page) =>
        page.route('http://127.0.0.1:8787/api/external/upload', (route) => {
          uploads.push(route.request().postData() ?? '');
          return route.fulfill({
            status: uploadStatus,
            contentType: 'application/json',
            body: JSON.stringify({ success: true, count: 1, urls: ['http://127.0.0.1:8787/uploads/a.md'] }),
          });
        }),
    });
    await page.waitForFunction(() => document.readyState === 'complete');
    const uploaded = await page.evaluate(() => window.nativeFileOps.saveFile('# note', { filename: 'a.md' }));
    assert.deepEqual(uploaded, { canceled: false, path: null, via: 'browser-upload' });
    assert.equal(uploads.length, 1);
    assert.match(uploads[0], /name="files\[\]"; filename="a.md"/);
    assert.ok((await calls(page)).includes('open_external_url {"url":"http://127.0.0.1:8787/uploads/a.md"}'));

    uploadStatus = 502;
    const [download, fallback] = await Promise.all([
      page.waitForEvent('download'),
      page.evaluate(() => window.nativeFileOps.saveFile('# kept', { filename: 'b.md' })),
    ]);
    assert.deepEqual(fallback, {
      canceled: false,
      path: null,
      via: 'browser-blob-fallback',
      error: 'Upload failed: HTTP 502',
    });
    assert.equal(download.suggestedFilename(), 'b.md');
    assert.equal(readFileSync(await download.path(), 'utf8'), '# kept');
    await context.close();
  });
});

describe('in a browser', () => {
  test('elements a document names after the desktop globals do not make the page a desktop page', async () => {
    // Planted as soon as the document has a root, before any of the page's modules run; one of
    // them makes window.process.type truthy.
    const plantNamedElements = () => {
      const plant = () => {
        for (const id of ['electron', 'desktopRuntime', 'nativeHost', '__QUILLORY__', 'isTauri', 'hostTag']) {
          const element = document.createElement('div');
          element.id = id;
          document.documentElement.append(element);
        }
        const input = document.createElement('input');
        input.id = 'process';
        input.type = 'text';
        document.documentElement.append(input);
      };
      const watcher = new MutationObserver(() => {
        if (!document.documentElement) return;
        watcher.disconnect();
        plant();
      });
      watcher.observe(document, { childList: true });
    };
    const { context, page } = await startPage(suite.browser, suite.server.origin, { initScript: plantNamedElements });
    const seen = await page.evaluate(async () => ({
      planted: [window.electron, window.__QUILLORY__, window.desktopRuntime].every(
        (value) => value instanceof HTMLElement,
      ),
      native: window.nativeFileOps.isNativeHostRuntime,
      android: window.nativeFileOps.isAndroidNativeHostRuntime,
      versionCheck: (await window.checkNativeAppVersionUpdate()).data.status,
      resolveBase: window.nativeFileOps.getResourceResolveBase() === window.location.href,
    }));
    assert.deepEqual(seen, {
      planted: true,
      native: false,
      android: false,
      versionCheck: 'skipped',
      resolveBase: true,
    });
    await openSettings(page);
    assert.equal(await page.isVisible('#mdAssociationSetting'), false);
    await context.close();
  });

  test('there is no desktop bridge and saving a string downloads it', async () => {
    const { context, page } = await openPage(suite.browser, suite.server.origin);
    await page.waitForFunction(() => document.readyState === 'complete');
    assert.deepEqual(
      await page.evaluate(() => [
        typeof window.electron,
        typeof window.desktopRuntime,
        window.nativeFileOps.isNativeHostRuntime,
      ]),
      ['undefined', 'undefined', false],
    );
    const [download, answer] = await Promise.all([
      page.waitForEvent('download'),
      page.evaluate(() => window.nativeFileOps.saveFile('# 标题\n', { filename: 'a.md', mimeType: 'text/markdown' })),
    ]);
    assert.deepEqual(answer, { canceled: false, path: null });
    assert.equal(download.suggestedFilename(), 'a.md');
    assert.equal(readFileSync(await download.path(), 'utf8'), '# 标题\n');
    const refused = await page.evaluate(() =>
      window.nativeFileOps.saveFile(42).then(
        () => 'saved',
        (error) => error.message,
      ),
    );
    assert.equal(refused, 'Unsupported payload for file save');
    await context.close();
  });
});
