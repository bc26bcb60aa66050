// Uploads in a real Chromium against the real service: pasted, dropped and picked pictures
// become links in every editing mode, uploaded with the user's token or kept on the device, the
// storage question, refusals that leave the document alone, and the resource loader's stored
// copies with their revalidation.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { useServedPage } from './harness.mjs';
import { reloadPage } from './shellPage.mjs';
import { registerUser, serviceApi } from '../lib/users.mjs';
import { giveFiles, PIXEL_PNG, startEditing as startEditingIn, waitForUploadStatus } from './uploadPage.mjs';

// Small enough to be quick, large enough that the progress line shows for a file past 1 MiB.
const FILE_LIMIT = 2 * 1024 * 1024;
const served = useServedPage({ serviceArgs: ['--upload-file-bytes', String(FILE_LIMIT)] });

const startEditing = (origin, options) => startEditingIn(served.browser, origin, options);
const picture = (name) => ({ name, type: 'image/png', base64: PIXEL_PNG });
const editorValue = (page) => page.evaluate(() => window.vditor.getValue());
const savedContent = (page) => page.evaluate(() => window.getCurrentEditorContent(window.currentFileId, ''));

describe('pasted and dropped pictures in each editing mode', () => {
  for (const mode of ['wysiwyg', 'ir', 'sv']) {
    test(`${mode}: a paste uploads to the service, a drop after choosing device storage keeps it on the device`, async () => {
      const origin = served.server.origin;
      const user = await registerUser(origin, { prefix: 'up' });
      const { context, page } = await startEditing(origin, { user, mode, settings: { storageLocation: 'cloud' } });

      await giveFiles(page, 'paste', [picture('a b.png')]);
      // The editor may show the picture through a stored copy; the document keeps its address.
      await page.waitForFunction(() =>
        /!\[a b\.png\]\(\/uploads\/[0-9a-f]{32}\.png\)/.test(window.getCurrentEditorContent(window.currentFileId, '')),
      );
      await waitForUploadStatus(page, /^success: 上传成功！共1个文件$/);
      const listed = await serviceApi(origin).call('/user_files/list', { username: user.username }, user.token);
      assert.deepEqual(
        listed.data.map((item) => item.originalName),
        ['a b.png'],
      );
      const address = (await savedContent(page)).match(/\/uploads\/[0-9a-f]{32}\.png/)[0];
      assert.equal(listed.data[0].url, address);
      if (mode !== 'sv') {
        await page.waitForFunction(
          (src) =>
            [...document.querySelectorAll('#vditor img')].some(
              (image) =>
                (image.getAttribute('src') === src || image.dataset.originalSrc === src) && image.naturalWidth === 1,
            ),
          address,
        );
      }

      // The library's storage choice takes effect for the next upload without a question.
      await page.evaluate(() => window.showFileManager());
      await page.selectOption('#storage-location-select', 'local');
      await page.click('.attachments-close');
      await giveFiles(page, 'drop', [picture('c d.png')]);
      await page.waitForFunction(() => /!\[c d\.png\]\(blob:[^)]+\)/.test(window.vditor.getValue()));
      assert.equal(await page.locator('.storage-choice-overlay').count(), 0);
      // The document keeps the device address, with the blank encoded; the editor shows the blob.
      assert.match(await savedContent(page), /!\[c d\.png\]\(local:\/\/\d+-c%20d\.png\)/);
      assert.doesNotMatch(await savedContent(page), /blob:/);
      await context.close();
    });
  }
});

describe('device storage across a save and a reload', () => {
  test('the saved document holds the local address and shows the picture again after a reload', async () => {
    const origin = served.server.origin;
    const { context, page } = await startEditing(origin, { settings: { storageLocation: 'local' } });
    await giveFiles(page, 'paste', [picture('p.png')]);
    await page.waitForFunction(() => /!\[p\.png\]\(blob:/.test(window.vditor.getValue()));
    await page.evaluate(() => window.saveCurrentFile(true));
    await page.waitForFunction(() =>
      /\(local:\/\/\d+-p\.png\)/.test(window.files.find((f) => f.name === 'doc.md').content),
    );

    await reloadPage(page);
    await page.waitForFunction(() => window.vditorReady === true && window.files.some((f) => f.name === 'doc.md'));
    await page.evaluate(() => window.openFile(window.files.find((f) => f.name === 'doc.md').id));
    await page.waitForFunction(() => /!\[p\.png\]\(blob:/.test(window.vditor.getValue()));
    await page.waitForFunction(() =>
      [...document.querySelectorAll('#vditor img')].some(
        (image) => image.src.startsWith('blob:') && image.naturalWidth === 1,
      ),
    );
    assert.match(await savedContent(page), /\(local:\/\/\d+-p\.png\)/);
    await context.close();
  });
});

describe('hostile file names', () => {
  test('a name with markup and a link breaker stays the link text of one picture', async () => {
    const origin = served.server.origin;
    const { context, page } = await startEditing(origin, { settings: { storageLocation: 'local' } });
    const name = 'x](javascript:alert(1)) <img src=x onerror="window.__ran=1">.png';
    await giveFiles(page, 'paste', [picture(name)]);
    await page.waitForFunction(() => /\(blob:[^)]+\)/.test(window.vditor.getValue()));
    const shown = await page.evaluate(() => ({
      ran: window.__ran ?? null,
      handlers: document.querySelectorAll('#vditor [onerror]').length,
      scriptLinks: [...document.querySelectorAll('#vditor a')].filter((a) => /javascript:/i.test(a.href)).length,
      pictures: [...document.querySelectorAll('#vditor img')].filter((image) => image.src.startsWith('blob:')).length,
    }));
    assert.deepEqual(shown, { ran: null, handlers: 0, scriptLinks: 0, pictures: 1 });
    await context.close();
  });
});

describe('the storage question', () => {
  test('asked on the first upload of a device: dismissed does nothing, "Save permanently" keeps the choice', async () => {
    const origin = served.server.origin;
    const { context, page } = await startEditing(origin);
    const pick = async () => {
      const chooser = page.waitForEvent('filechooser');
      await page.evaluate(() => window.triggerImageUpload());
      await (
        await chooser
      ).setFiles({ name: 'pick.png', mimeType: 'image/png', buffer: Buffer.from(PIXEL_PNG, 'base64') });
    };

    await pick();
    await page.waitForSelector('.storage-choice-overlay');
    const dialog = await page.evaluate(() => ({
      tiles: [...document.querySelectorAll('.storage-choice-tile')].map((tile) => [
        tile.id,
        tile.classList.contains('selected'),
      ]),
      permanent: document.getElementById('storage-permanent').checked,
      confirm: document.getElementById('storage-confirm').textContent,
    }));
    assert.deepEqual(dialog, {
      tiles: [
        ['choice-local', false],
        ['choice-cloud', true],
      ],
      permanent: false,
      confirm: '确定',
    });
    await page.mouse.click(5, 5);
    await page.waitForSelector('.storage-choice-overlay', { state: 'detached' });
    assert.equal(await editorValue(page), 'start\n');

    await pick();
    await page.click('#choice-local');
    await page.check('#storage-permanent');
    await page.click('#storage-confirm');
    await page.waitForFunction(() => /!\[pick\.png\]\(blob:/.test(window.vditor.getValue()));
    assert.equal(
      JSON.parse(await page.evaluate(() => localStorage.getItem('vditor_settings'))).storageLocation,
      'local',
    );

    await pick();
    await page.waitForFunction(() => (window.vditor.getValue().match(/!\[pick\.png\]/g) ?? []).length === 2);
    assert.equal(await page.locator('.storage-choice-overlay').count(), 0);
    await context.close();
  });
});

describe('uploads the service refuses or that take a while', () => {
  test('a refused upload shows why and leaves the document as it was; a large one shows its progress', async () => {
    const origin = served.server.origin;
    const { context, page } = await startEditing(origin, { settings: { storageLocation: 'cloud' } });
    const before = await editorValue(page);
    await giveFiles(page, 'drop', [{ name: 'big.bin', type: 'application/octet-stream', size: FILE_LIMIT + 1 }]);
    await waitForUploadStatus(page, /^error: 上传失败: File "big\.bin" is larger than the limit of \d+ bytes$/);
    assert.equal(await editorValue(page), before);

    await giveFiles(page, 'drop', [{ name: 'large.bin', type: 'application/octet-stream', size: FILE_LIMIT - 4096 }]);
    await page.waitForFunction(() => /\[large\.bin\]\(\/uploads\/[0-9a-f]{32}\.bin\)/.test(window.vditor.getValue()));
    const lines = await page.evaluate(() => window.__uploadStatus);
    assert.ok(
      lines.some((line) => /^info: 正在上传文件\.\.\. \d+%$/.test(line)),
      lines.join('\n'),
    );
    await context.close();
  });

  test('uploadImage answers an absolute address for a data address, and null for anything else', async () => {
    const origin = served.server.origin;
    const { context, page } = await startEditing(origin);
    const [uploaded, refused] = await page.evaluate(
      async (base64) => [
        await window.uploadImage(`data:image/png;base64,${base64}`, true),
        await window.uploadImage('not a data address'),
      ],
      PIXEL_PNG,
    );
    assert.match(uploaded, new RegExp(`^${origin}/uploads/[0-9a-f]{32}\\.png$`));
    assert.equal(refused, null);
    assert.equal((await fetch(uploaded)).status, 200);
    await context.close();
  });
});

describe('stored resources and their revalidation', () => {
  /**
   * Serves one picture at a fixed address under the test's control: each request is recorded
   * with its validators and waits until `respond` answers it; `respond` settles once the answer
   * has been handed to the page.
   */
  async function routedPicture(page, origin) {
    const address = `${origin}/probe/picture.png`;
    const requests = [];
    const waiting = [];
    let requestArrived = () => {};
    await page.route(address, async (route) => {
      requests.push(route.request().headers()['if-none-match'] ?? null);
      const { answer, handed } = await new Promise((take) => {
        waiting.push(take);
        requestArrived();
      });
      const { status, body, etag } = answer;
      await route.fulfill({ status, body, headers: { 'content-type': 'image/png', ...(etag && { etag }) } });
      handed();
    });
    return {
      address,
      requests,
      async respond(answer) {
        while (waiting.length === 0) await new Promise((arrived) => (requestArrived = arrived));
        await new Promise((handed) => waiting.shift()({ answer, handed }));
      },
    };
  }

  test('a stored picture shows at once; a newer one on the service replaces it without a reload; 304 keeps it', async () => {
    const origin = served.server.origin;
    const { context, page } = await startEditing(origin);
    const probe = await routedPicture(page, origin);
    await page.evaluate(
      ([url, base64]) =>
        window.IndexedDBManager.saveFile(
          url,
          Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)).buffer,
          'image/png',
          1000,
          '"v1"',
        ),
      [probe.address, PIXEL_PNG],
    );

    // Stored: a blob address comes back before the service has answered.
    const first = await page.evaluate(async (url) => {
      const blob = await window.ResourceLoader.loadImage(url);
      const image = document.createElement('img');
      image.id = 'probeImage';
      image.src = blob;
      image.setAttribute('data-original-src', url);
      document.body.append(image);
      return blob;
    }, probe.address);
    assert.match(first, /^blob:/);
    await page.waitForFunction(() => document.getElementById('probeImage').naturalWidth === 1);

    const newer = Buffer.from(PIXEL_PNG, 'base64');
    await probe.respond({ status: 200, body: newer, etag: '"v2"' });
    await page.waitForFunction((blob) => {
      const image = document.getElementById('probeImage');
      return image.src.startsWith('blob:') && image.src !== blob;
    }, first);
    assert.deepEqual(probe.requests, ['"v1"']);
    const stored = await page.evaluate(
      (url) => window.IndexedDBManager.getFile(url).then((record) => record.etag),
      probe.address,
    );
    assert.equal(stored, '"v2"');

    // A new page finds the stored copy; the service's 304 keeps it and makes no new blob address.
    const second = await context.newPage();
    const revalidation = await routedPicture(second, origin);
    await second.goto(`${origin}/index.html`);
    await second.waitForFunction(() => typeof window.ResourceLoader?.loadImage === 'function');
    const shown = await second.evaluate((url) => window.ResourceLoader.loadImage(url), revalidation.address);
    await revalidation.respond({ status: 304 });
    assert.deepEqual(revalidation.requests, ['"v2"']);
    const after = await second.evaluate(async (url) => {
      // The revalidation's answer has arrived; a store read after it sees what it wrote, if anything.
      await new Promise((done) => setTimeout(done, 0));
      return {
        cached: window.ResourceLoader.getUrlCache().get(url),
        etag: (await window.IndexedDBManager.getFile(url)).etag,
      };
    }, revalidation.address);
    assert.deepEqual(after, { cached: shown, etag: '"v2"' });

    // An address that is not stored and cannot be fetched comes back unchanged.
    assert.equal(
      await second.evaluate(() => window.ResourceLoader.loadImage('local://1-missing.png')),
      'local://1-missing.png',
    );
    await context.close();
  });
});
