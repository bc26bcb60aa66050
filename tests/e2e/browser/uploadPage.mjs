// A page of the web UI set up for uploads: talking to the test's service, one document open in
// a chosen editing mode, and files handed to the editor the way a browser hands a paste or drop.

import { startPage } from './shellPage.mjs';
import { loggedInStorage } from '../lib/users.mjs';

export const PIXEL_PNG =
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';

const doc = (id, name, content) => ({ id, name, type: 'file', content, lastModified: 1, isSynced: true });

/** Local storage for a page that talks to the test's service, logged in as `user` when given. */
export function serviceStorage(origin, user) {
  return { ...(user ? loggedInStorage(user) : { apiBaseUrl: `${origin}/api` }), appOrigin: origin };
}

/** Records every upload-status line from now on, as "type: text". */
export function recordUploadStatus(page) {
  return page.evaluate(() => {
    window.__uploadStatus = [];
    new MutationObserver((changes) => {
      for (const change of changes)
        for (const node of change.addedNodes)
          if (node.classList?.contains('upload-status'))
            window.__uploadStatus.push(`${node.classList[1]}: ${node.textContent}`);
    }).observe(document.body, { childList: true, subtree: true });
  });
}

export function waitForUploadStatus(page, pattern) {
  return page.waitForFunction(
    (source) => window.__uploadStatus.some((line) => new RegExp(source).test(line)),
    pattern.source,
  );
}

/** A page in `mode` with one document open, `doc.md` holding "start". */
export async function startEditing(browser, origin, { user, mode = 'wysiwyg', settings, contextOptions } = {}) {
  const session = await startPage(browser, origin, {
    storage: {
      ...serviceStorage(origin, user),
      vditor_editor_mode: mode,
      vditor_files: JSON.stringify([doc('d', 'doc.md', 'start')]),
    },
    settings,
    contextOptions,
  });
  const { page } = session;
  await page.waitForFunction(() => window.files.some((entry) => entry.name === 'doc.md'));
  const id = await page.evaluate(() => window.files.find((entry) => entry.name === 'doc.md').id);
  await page.evaluate((fileId) => window.openFile(fileId), id);
  await page.waitForFunction(
    (fileId) =>
      window.currentFileId === fileId && window.vditorReady === true && window.vditor.getValue().includes('start'),
    id,
  );
  await recordUploadStatus(page);
  return { ...session, id };
}

/** Hands files to the editor's surface as a paste or a drop, the way the browser does. */
export function giveFiles(page, gesture, files) {
  return page.evaluate(
    ({ kind, entries }) => {
      const surface = window.vditor.vditor[window.vditor.getCurrentMode()].element;
      surface.focus();
      const range = document.createRange();
      range.selectNodeContents(surface);
      range.collapse(false);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      const data = new DataTransfer();
      for (const { name, type, base64, size } of entries) {
        const bytes = base64 ? Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)) : new Uint8Array(size);
        data.items.add(new File([bytes], name, { type }));
      }
      const event =
        kind === 'paste'
          ? new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true })
          : new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true });
      surface.dispatchEvent(event);
    },
    { kind: gesture, entries: files },
  );
}
