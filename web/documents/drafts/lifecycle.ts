// window.appLifecycle: when the page is left, hidden, blurred or closed, everything is saved on
// the device at once and the open document is sent with a request that outlives the page. The
// library write always comes before any network request, so a refused request loses nothing.

import { desktopBridge } from '../../bridge/hostBridge';
import { isDesktopProgram, shellCurrentWindow, type HostEvent } from '../../bridge/shellInterface';
import { isEnglish } from '../../shell/i18n/lookup';
import { apiUrl } from '../api/requests';
import { storeLibrary } from '../library/store';
import * as drafts from './draftRecovery';
import { IDLE_LEAVE_STATE, LEAVE_SAVE_INTERVAL_MS, finishedLeaveSave, mayStartLeaveSave, startedLeaveSave } from './leaveThrottle';
import { markPendingForUser } from './pending';
import { checkAndOfferDraftRecovery } from './recoveryFlow';

let leaveState = IDLE_LEAVE_STATE;
let initialised = false;

export interface Environment {
  isDesktop: boolean;
  isWeb: boolean;
  isNativeHost: boolean;
}

export function detectEnvironment(): Environment {
  const isNativeHost = isDesktopProgram();
  const isDesktop = isNativeHost || shellCurrentWindow() !== null || navigator.userAgent.toLowerCase().includes('electron');
  return { isDesktop, isWeb: !isDesktop, isNativeHost };
}

function openEntry() {
  const id = window.currentFileId;
  return id ? (window.files.find((entry) => entry.id === id && entry.type === 'file') ?? null) : null;
}

function liveText(id: string, stored: string): string {
  return typeof window.getCurrentEditorContent === 'function' ? window.getCurrentEditorContent(id, stored) : stored;
}

function hasUnsavedChanges(): boolean {
  return Object.values(window.unsavedChanges ?? {}).some(Boolean);
}

/** A document opened from disk is written back to its file; in a plain browser there is no file to write. */
async function externalAutoSave(reason: string): Promise<void> {
  const entry = openEntry();
  if (!entry || !window.unsavedChanges[entry.id] || !entry.isExternalLocal || entry.localFileMode === 'browser-file') return;
  try {
    await window.saveCurrentFile?.(false);
  } catch (error) {
    console.error(`[Lifecycle] external local auto-save failed (${reason}):`, error);
  }
}

/**
 * Backs up the draft, stores the open document's live text in the library and, for a logged-in
 * user, sends it with the beacon. Answers false when any of it threw.
 */
export function emergencySave(): boolean {
  try {
    drafts.backupNow();
    const entry = openEntry();
    if (entry) {
      entry.content = liveText(entry.id, entry.content ?? '');
      entry.lastModified = Date.now();
      storeLibrary();
      markPendingForUser(entry.id);
    }
    if (window.currentUser) window.syncCurrentFileWithBeacon?.();
    return true;
  } catch (error) {
    console.error('[Lifecycle] Emergency save failed:', error);
    return false;
  }
}

/** Stores every document with unsaved changes and drops the draft, which the library now holds. */
function forceSaveUnsaved(): void {
  try {
    drafts.backupNow();
    let changed = false;
    const now = Date.now();
    for (const entry of window.files) {
      if (entry.type !== 'file' || !window.unsavedChanges[entry.id]) continue;
      if (entry.id === window.currentFileId) entry.content = liveText(entry.id, entry.content ?? '');
      entry.lastModified = now;
      delete window.unsavedChanges[entry.id];
      markPendingForUser(entry.id);
      changed = true;
    }
    if (!changed) return;
    storeLibrary();
    drafts.clearDraft();
  } catch (error) {
    console.error('[Lifecycle] Force save failed:', error);
  }
}

/** The last chance while the page unloads: a blocking request, carrying the token in its body. */
function synchronousSave(): void {
  const user = window.currentUser;
  const entry = openEntry();
  if (!user?.token || !entry || !window.vditor) return;
  try {
    const request = new XMLHttpRequest();
    request.open('POST', apiUrl('/files/save'), false);
    request.setRequestHeader('Content-Type', 'application/json');
    request.send(JSON.stringify({ username: user.username, token: user.token, filename: entry.name, content: liveText(entry.id, entry.content ?? '') }));
  } catch (error) {
    console.error('[Lifecycle] Sync save failed:', error);
  }
}

/** One save for a burst of leave events: none while one runs or within 1200 ms of the last. */
function leaveSave(reason: string): void {
  const now = Date.now();
  if (!mayStartLeaveSave(leaveState, now)) return;
  leaveState = startedLeaveSave(now);
  try {
    void externalAutoSave(reason);
    emergencySave();
  } catch (error) {
    console.error(`[Lifecycle] leave save failed (${reason}):`, error);
  }
  setTimeout(() => {
    leaveState = finishedLeaveSave(leaveState);
  }, LEAVE_SAVE_INTERVAL_MS);
}

function onBeforeUnload(event: BeforeUnloadEvent): void {
  leaveSave('beforeunload');
  if (!hasUnsavedChanges()) return;
  forceSaveUnsaved();
  if (window.currentUser) synchronousSave();
  if (!hasUnsavedChanges()) return;
  const message = isEnglish() ? 'Saving, please wait...' : '正在保存，请稍候...';
  event.preventDefault();
  event.returnValue = message;
}

function onVisibilityChange(): void {
  if (document.visibilityState === 'hidden') {
    leaveSave('visibility-hidden');
    forceSaveUnsaved();
    if (window.currentUser) window.syncCurrentFileWithBeacon?.();
    return;
  }
  if (document.visibilityState === 'visible' && !hasUnsavedChanges()) void checkAndOfferDraftRecovery();
}

function bindPageEvents(): void {
  window.addEventListener('beforeunload', onBeforeUnload);
  window.addEventListener('pagehide', () => {
    leaveSave('pagehide');
    forceSaveUnsaved();
  });
  window.addEventListener('blur', () => leaveSave('blur'));
  document.addEventListener('visibilitychange', onVisibilityChange);
  window.addEventListener('online', () => {
    Promise.resolve(window.syncAllFiles?.()).catch((error: unknown) => console.error('[Lifecycle] sync after reconnect failed:', error));
  });
}

function lostFocus(event: HostEvent | boolean | null | undefined): boolean {
  if (event === false) return true;
  if (!event || typeof event !== 'object') return false;
  const payload = event.payload as unknown;
  return payload === false || (!!payload && typeof payload === 'object' && (payload as { focused?: unknown }).focused === false);
}

let closeRequestHandled = false;

/**
 * The host holds the window's first close request while the page listens: the page saves, starts
 * the beacon, and then closes the window itself. Later requests are not held by the host.
 */
async function onCloseRequested(): Promise<void> {
  if (closeRequestHandled) return;
  closeRequestHandled = true;
  await externalAutoSave('desktop-close-requested');
  emergencySave();
  try {
    await shellCurrentWindow()?.close?.();
  } catch {
    // The window is going away either way; a second close request closes it at once.
  }
}

function bindDesktopEvents(): void {
  const ipc = desktopBridge()?.ipcRenderer;
  ipc?.on('app-before-close', () => {
    leaveSave('desktop-app-before-close');
    emergencySave();
  });
  ipc?.on('window-before-close', () => {
    leaveSave('desktop-window-before-close');
    emergencySave();
  });
  const current = shellCurrentWindow();
  if (!current) return;
  try {
    current.onCloseRequested?.(() => void onCloseRequested())?.catch((error: unknown) => console.error('[Lifecycle] close request binding failed:', error));
    current.onFocusChanged?.((event) => {
      if (lostFocus(event)) leaveSave('desktop-blur');
    })?.catch((error: unknown) => console.error('[Lifecycle] focus binding failed:', error));
  } catch (error) {
    console.error('[Lifecycle] desktop window binding failed:', error);
  }
}

/** Once, after the editor exists: the draft backup, page events, desktop events, then recovery. */
export function init(): void {
  if (initialised) return;
  initialised = true;
  drafts.init();
  bindPageEvents();
  if (detectEnvironment().isDesktop) bindDesktopEvents();
  void checkAndOfferDraftRecovery();
}

export { checkAndOfferDraftRecovery };
