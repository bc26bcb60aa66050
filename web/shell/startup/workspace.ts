// The workspace: notices, the document library once the text engine has settled, the sidebar
// buttons, menus, the desktop program's open-file requests and the shortcut listener.

import { desktopBridge } from '../../bridge/hostBridge';
import { byId } from '../dom';
import { errorMessage } from '../errors';
import { text } from '../i18n/lookup';
import { hideLoading } from './loading';
import { ensureWasmTextEngineReady } from './sharedPromises';
import { hideTopNoticeBanner, initTopNoticeBanner, showGuestNoticeBanner, showTopNoticeBanner } from './topNotice';

async function bootLibrary(hasShareLink: boolean): Promise<void> {
  try {
    if (window.currentUser) {
      window.showUserInfo?.();
      window.startAutoSync?.();
      await window.loadFilesFromServer?.();
      hideTopNoticeBanner();
    } else {
      if (!hasShareLink) showGuestNoticeBanner();
      await window.loadLocalFiles?.();
    }
    // Without a file list nothing else would end the loading screen of a file-management start.
    if (window.startInFileManagementMode && typeof window.loadFiles !== 'function') hideLoading();
  } catch (error) {
    const message = `初始化失败: ${errorMessage(error) || 'wasm text engine unavailable'}`;
    showTopNoticeBanner('network-error', message, 'fas fa-exclamation-triangle');
    window.showMessage?.(message, 'error');
    hideLoading();
  }
}

function bindSidebarButtons(): void {
  byId('fileListClose')?.addEventListener('click', () => byId('fileListSidebar')?.classList.remove('show'));
  byId('fileListHelp')?.addEventListener('click', () => {
    void window.customAlert?.(text('fileListHelpText', '文件列表帮助'));
  });
  byId('addFileBtn')?.addEventListener('click', () => window.createNewFile?.());
  byId('addFolderBtn')?.addEventListener('click', () => window.createNewFolder?.());
}

function bootFileWorkspace(hasShareLink: boolean): void {
  initTopNoticeBanner();
  void ensureWasmTextEngineReady()
    .catch(() => console.warn('[startup] wasm prewarm failed, continue with fallback runtime'))
    .then(() => bootLibrary(hasShareLink));
  bindSidebarButtons();
}

function hostPath(payload: unknown): string {
  if (payload && typeof payload === 'object' && 'path' in payload) return String((payload as { path: unknown }).path ?? '');
  return typeof payload === 'string' ? payload : '';
}

/** Opens files the desktop program hands over, by event or waiting from before the page was ready. */
function listenForHostOpenRequests(): void {
  const bridge = desktopBridge();
  if (!bridge) return;
  let lastPath: string | null = null;
  const open = async (payload: unknown) => {
    const path = hostPath(payload);
    if (!path || path === lastPath || typeof window.openExternalLocalFileByPath !== 'function') return;
    lastPath = path;
    try {
      await window.openExternalLocalFileByPath(path);
    } catch (error) {
      console.error('Failed to open local file from system event:', error);
      window.showMessage?.(`${text('localFileOpenFailed', '打开本地文件失败')}: ${errorMessage(error)}`, 'error');
    }
  };
  bridge.onOpenLocalFileRequest((payload) => void open(payload));
  bridge
    .consumePendingOpenFilePath()
    .then((path) => open(path))
    .catch((error: unknown) => console.error('Failed to consume pending open file path:', error));
}

let started = false;

/** Runs once per page; the editor's ready step calls it again without effect. */
export function startWorkspace(hasShareLink: boolean): void {
  if (started) return;
  started = true;
  bootFileWorkspace(hasShareLink);
  window.wireMenus?.();
  listenForHostOpenRequests();
  window.installShortcutListener?.();
}
