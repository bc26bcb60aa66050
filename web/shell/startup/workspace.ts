// The workspace: notices, the document library once the text engine has settled, the sidebar
// buttons, menus, the desktop program's open-file requests and the shortcut listener.

import { desktopBridge } from '../../bridge/hostBridge';
import { currentUser } from '../../documents/api/storedUser';
import { createNewFile, createNewFolder } from '../../documents/tree/create';
import { openExternalLocalFileByPath } from '../../documents/localFiles/openLocalFile';
import { loadLibraryFromServer, loadLocalFiles } from '../../documents/tree/startDocument';
import { byId } from '../dom';
import { errorMessage } from '../errors';
import { text } from '../i18n/lookup';
import { customAlert, showMessage } from '../messages';
import { wireMenus } from '../menus/wiring';
import { installShortcutListener } from '../shortcuts/listener';
import { hideLoading } from './loading';
import { ensureWasmTextEngineReady } from './sharedPromises';
import { hideTopNoticeBanner, initTopNoticeBanner, showGuestNoticeBanner, showTopNoticeBanner } from './topNotice';

async function bootLibrary(hasShareLink: boolean): Promise<void> {
  try {
    if (currentUser()) {
      await loadLibraryFromServer();
      hideTopNoticeBanner();
    } else {
      if (!hasShareLink) showGuestNoticeBanner();
      await loadLocalFiles();
    }
  } catch (error) {
    const message = `初始化失败: ${errorMessage(error) || 'wasm text engine unavailable'}`;
    showTopNoticeBanner('network-error', message, 'fas fa-exclamation-triangle');
    showMessage(message, 'error');
    hideLoading();
  }
}

function bindSidebarButtons(): void {
  byId('fileListClose')?.addEventListener('click', () => byId('fileListSidebar')?.classList.remove('show'));
  byId('fileListHelp')?.addEventListener('click', () => {
    void customAlert(text('fileListHelpText', '文件列表帮助'));
  });
  byId('addFileBtn')?.addEventListener('click', () => void createNewFile());
  byId('addFolderBtn')?.addEventListener('click', () => void createNewFolder());
}

/** Answers when the library is shown (or failed to load). */
function bootFileWorkspace(hasShareLink: boolean): Promise<void> {
  initTopNoticeBanner();
  const shown = ensureWasmTextEngineReady()
    .catch(() => console.warn('[startup] wasm prewarm failed, continue with fallback runtime'))
    .then(() => bootLibrary(hasShareLink));
  bindSidebarButtons();
  return shown;
}

function hostPath(payload: unknown): string {
  if (payload && typeof payload === 'object' && 'path' in payload)
    return String((payload as { path: unknown }).path ?? '');
  return typeof payload === 'string' ? payload : '';
}

/**
 * Opens files the desktop program hands over, by event or waiting from before the page was
 * ready. They open once the library is shown: loading it replaces the document list, and would
 * take a document opened before it away again.
 */
function listenForHostOpenRequests(libraryShown: Promise<void>): void {
  const bridge = desktopBridge();
  if (!bridge) return;
  let lastPath: string | null = null;
  const open = async (payload: unknown) => {
    const path = hostPath(payload);
    if (!path || path === lastPath) return;
    lastPath = path;
    await libraryShown;
    try {
      await openExternalLocalFileByPath(path);
    } catch (error) {
      console.error('Failed to open local file from system event:', error);
      showMessage(`${text('localFileOpenFailed', '打开本地文件失败')}: ${errorMessage(error)}`, 'error');
    }
  };
  bridge.onOpenLocalFileRequest((payload) => void open(payload));
  bridge
    .consumePendingOpenFilePath()
    .then((path) => open(path))
    .catch((error: unknown) => console.error('Failed to consume pending open file path:', error));
}

let started = false;

/** Runs once per page. */
export function startWorkspace(hasShareLink: boolean): void {
  if (started) return;
  started = true;
  const libraryShown = bootFileWorkspace(hasShareLink);
  wireMenus();
  listenForHostOpenRequests(libraryShown);
  installShortcutListener();
}
