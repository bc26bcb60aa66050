// When the page is left, hidden, blurred or closed, everything is saved on the device at once
// and the open document is sent with a request that outlives the page. The library write always
// comes before any network request, so a refused request loses nothing.

import { keepLeaveSnapshot } from '../library/leaveSnapshot';
import { expectedCopy } from '../sync/beacon';
import { beaconBody, saveAddress } from '../sync/serverFiles';
import { isDesktopProgram, shellCurrentWindow, type HostEvent } from '../../bridge/shellInterface';
import { isEnglish } from '../../shell/i18n/lookup';
import { currentUser } from '../api/storedUser';
import { liveText } from '../library/editorContent';
import { libraryFlushed } from '../library/persistence';
import { currentEntry, dispatch, libraryState } from '../library/store';
import { syncCurrentFileWithBeacon } from '../sync/beacon';
import { saveCurrentFile } from '../sync/save';
import * as drafts from './draftRecovery';
import {
  IDLE_LEAVE_STATE,
  LEAVE_SAVE_INTERVAL_MS,
  finishedLeaveSave,
  mayStartLeaveSave,
  startedLeaveSave,
} from './leaveThrottle';
import { checkAndOfferDraftRecovery } from './recoveryFlow';
import { hasEditor } from '../../shell/editor/component';

let leaveState = IDLE_LEAVE_STATE;
let initialised = false;

function hasUnsavedChanges(): boolean {
  return Object.keys(libraryState().unsaved).length > 0;
}

/** A document opened from disk is written back to its file; in a plain browser there is no file to write. */
async function externalAutoSave(reason: string): Promise<void> {
  const entry = currentEntry();
  if (!entry || !libraryState().unsaved[entry.id] || !entry.isExternalLocal || entry.localFileMode === 'browser-file')
    return;
  try {
    await saveCurrentFile(false);
  } catch (error) {
    console.error(`[Lifecycle] external local auto-save failed (${reason}):`, error);
  }
}

/**
 * Backs up the draft, stores the open document's live text in the library and, for a signed-in
 * user, sends it with the beacon. Answers false when any of it threw.
 */
export function emergencySave(): boolean {
  try {
    void drafts.backupNow();
    const entry = currentEntry();
    if (entry?.type === 'file') keepLeaveSnapshot(entry, liveText(entry));
    if (currentUser()) syncCurrentFileWithBeacon();
    else if (entry?.type === 'file') dispatch({ type: 'save', id: entry.id, content: liveText(entry), at: Date.now() });
    return true;
  } catch (error) {
    console.error('[Lifecycle] Emergency save failed:', error);
    return false;
  }
}

/** Stores every document with unsaved changes; the library then holds what the draft held. */
function forceSaveUnsaved(): void {
  try {
    void drafts.backupNow();
    const open = currentEntry();
    if (open?.type === 'file') keepLeaveSnapshot(open, liveText(open));
    const state = libraryState();
    const now = Date.now();
    for (const id of Object.keys(state.unsaved)) {
      const entry = state.files.find((item) => item.id === id && item.type === 'file');
      if (!entry) continue;
      dispatch({ type: 'save', id, content: liveText(entry), at: now });
      if (currentUser() && !entry.isExternalLocal) dispatch({ type: 'markPending', ids: [id], pending: true });
    }
  } catch (error) {
    console.error('[Lifecycle] Force save failed:', error);
  }
}

/** The last chance while the page unloads: a blocking request, carrying the token in its body. */
function synchronousSave(): void {
  const user = currentUser();
  const entry = currentEntry();
  if (!user?.token || !entry || !hasEditor()) return;
  const expected = expectedCopy(entry);
  if (expected === undefined) return;
  try {
    const request = new XMLHttpRequest();
    request.open('POST', saveAddress(), false);
    request.setRequestHeader('Content-Type', 'application/json');
    request.send(beaconBody(entry.name, liveText(entry), expected));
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
  if (currentUser()) synchronousSave();
  if (!hasUnsavedChanges()) return;
  const message = isEnglish() ? 'Saving, please wait...' : '正在保存，请稍候...';
  event.preventDefault();
  event.returnValue = message;
}

function onVisibilityChange(): void {
  if (document.visibilityState === 'hidden') {
    leaveSave('visibility-hidden');
    forceSaveUnsaved();
    if (currentUser()) syncCurrentFileWithBeacon();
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
}

function lostFocus(event: HostEvent | boolean | null | undefined): boolean {
  if (event === false) return true;
  if (!event || typeof event !== 'object') return false;
  const payload = event.payload as unknown;
  return (
    payload === false ||
    (!!payload && typeof payload === 'object' && (payload as { focused?: unknown }).focused === false)
  );
}

let closeRequestHandled = false;

/**
 * The host holds the window's first close request while the page listens: the page saves, starts
 * the beacon, waits for the device's copy, and then closes the window itself. Later requests are
 * not held by the host.
 */
async function onCloseRequested(): Promise<void> {
  if (closeRequestHandled) return;
  closeRequestHandled = true;
  await externalAutoSave('desktop-close-requested');
  emergencySave();
  await libraryFlushed().catch(() => false);
  try {
    await shellCurrentWindow()?.close?.();
  } catch {
    // The window is going away either way; a second close request closes it at once.
  }
}

function bindDesktopEvents(): void {
  const current = shellCurrentWindow();
  if (!current) return;
  try {
    current
      .onCloseRequested?.(() => void onCloseRequested())
      ?.catch((error: unknown) => console.error('[Lifecycle] close request binding failed:', error));
    current
      .onFocusChanged?.((event) => {
        if (lostFocus(event)) leaveSave('desktop-blur');
      })
      ?.catch((error: unknown) => console.error('[Lifecycle] focus binding failed:', error));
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
  if (isDesktopProgram()) bindDesktopEvents();
  void checkAndOfferDraftRecovery();
}
