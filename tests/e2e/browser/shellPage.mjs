// Helpers of the browser suites for the shell: a started page with chosen settings, the
// settings dialog, and the messages it shows.

import { openPage } from './harness.mjs';

/** Opens the page with local storage prepared (settings record and other keys) and waits for the start. */
export async function startPage(
  browser,
  origin,
  { settings, storage = {}, contextOptions, initScript, beforeLoad } = {},
) {
  const values = { ...storage, ...(settings && { vditor_settings: JSON.stringify(settings) }) };
  const session = await openPage(browser, origin, {
    contextOptions,
    beforeLoad: async (page) => {
      // Only before the first load of the context, so reloads keep what the page stored.
      await page.addInitScript((entries) => {
        if (sessionStorage.getItem('__prepared')) return;
        sessionStorage.setItem('__prepared', '1');
        for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
      }, values);
      if (initScript) await page.addInitScript(initScript);
      if (beforeLoad) await beforeLoad(page);
    },
  });
  await pageStarted(session.page);
  return session;
}

export async function pageStarted(page) {
  await page.waitForFunction(
    () => document.getElementById('loading')?.classList.contains('hidden') && !!window.suiteHooks,
  );
}

/** Reloads and waits until the page has started again; a marker on window tells a reload apart. */
export async function reloadPage(page) {
  await page.reload();
  await pageStarted(page);
}

export async function openSettings(page) {
  await page.evaluate(() => window.showSettingsDialog());
  await page.waitForSelector('#settingsModalOverlay.show');
}

export async function openSection(page, detailsId) {
  await page.evaluate((id) => document.getElementById(id).setAttribute('open', ''), detailsId);
}

/** Ticks exactly these bottom-toolbar buttons in the settings dialog. */
export async function chooseToolbarButtons(page, ids) {
  await openSection(page, 'toolbarButtonsDetails');
  await page.evaluate((wanted) => {
    for (const box of document.querySelectorAll('#toolbarButtonsSettings input'))
      box.checked = wanted.includes(box.value);
  }, ids);
}

export async function setShortcut(page, actionId, value) {
  await openSection(page, 'keyboardShortcutsDetails');
  await page.fill(`#keyboardShortcutInput_${actionId}`, value);
}

/** An init script that collects every message from the page's first moment, as "type: text". */
export const RECORD_MESSAGES_FROM_START = () => {
  window.__messages = [];
  document.addEventListener('DOMContentLoaded', () => {
    new MutationObserver((changes) => {
      for (const change of changes) {
        for (const node of change.addedNodes) {
          if (node.classList?.contains('toast-message'))
            window.__messages.push(`${node.className.match(/toast-(\w+)$/)?.[1]}: ${node.textContent}`);
        }
      }
    }).observe(document.body, { childList: true, subtree: true });
  });
};

/** Collects every message shown from now on, as "type: text". */
export async function recordMessages(page) {
  await page.evaluate(() => {
    // Already recording since the page's first moment: nothing is lost by starting again.
    if (window.__messages) return;
    window.__messages = [];
    new MutationObserver((changes) => {
      for (const change of changes) {
        for (const node of change.addedNodes) {
          if (node.classList?.contains('toast-message'))
            window.__messages.push(`${node.className.match(/toast-(\w+)$/)?.[1]}: ${node.textContent}`);
        }
      }
    }).observe(document.body, { childList: true, subtree: true });
  });
}

export function messages(page) {
  return page.evaluate(() => window.__messages);
}

export async function waitForMessage(page, text) {
  await page.waitForFunction((wanted) => window.__messages.some((line) => line.endsWith(wanted)), text);
}

/** The text and choices of the promise dialog now shown. */
export async function promiseDialog(page) {
  await page.waitForSelector('.custom-dialog-box');
  return page.evaluate(() => ({
    message: document.querySelector('.custom-dialog-message').textContent,
    buttons: [...document.querySelectorAll('.custom-dialog-btn')].map((button) => button.textContent),
  }));
}

export async function answerDialog(page, choice) {
  await page.click(choice === 'confirm' ? '.custom-dialog-confirm' : '.custom-dialog-cancel');
  await page.waitForSelector('.custom-dialog-box', { state: 'detached' });
}

/** Problems that are not the expected absence of the editor module in this build. */
export function unexpectedProblems(problems) {
  return problems.filter((line) => !line.includes('editor module unavailable'));
}

/**
 * What the page keeps on the device: the records of one store of the library's database (the
 * document entries by default), read in the page once the page has opened the database.
 */
export function storedRecords(page, store = 'entries') {
  return page.evaluate(
    (name) =>
      new Promise((resolve, reject) => {
        const opening = indexedDB.open('QuilloryLibrary');
        opening.onerror = () => reject(opening.error);
        opening.onsuccess = () => {
          const database = opening.result;
          if (!database.objectStoreNames.contains(name)) {
            database.close();
            resolve([]);
            return;
          }
          const request = database.transaction(name).objectStore(name).getAll();
          request.onsuccess = () => {
            database.close();
            // Entries are kept with their position in the library; the order is the library's.
            const records = request.result;
            resolve(
              name === 'entries'
                ? records.sort((a, b) => a.position - b.position).map((record) => record.entry)
                : records,
            );
          };
          request.onerror = () => reject(request.error);
        };
      }),
    store,
  );
}
