// Background synchronisation: the auto-sync interval, and one pass that takes what changed on
// the service, removes what was deleted elsewhere, adds what is new there, and sends what this
// device holds back. Conflicts found in the background are only announced; the user settles
// them at the next explicit save or load.

import { text } from '../../shell/i18n/lookup';
import { showSyncStatus } from '../../shell/messages';
import { readStored } from '../../shell/storage';
import { STORAGE_KEYS } from '../../shell/storageKeys';
import { currentUser, onSessionChange } from '../api/storedUser';
import { findByName } from '../library/store';
import type { SyncConflict } from './decisions';
import { isSettlingConflicts } from './fullLoad';
import { flushDeletions } from './mirror';
import { applyServerList, fetchServerList } from './reconcile';
import { handleSyncTokenError, holdBack, syncEntry } from './syncFile';

const AUTO_SYNC_INTERVAL_MS = 30000;
const MIN_TEST_INTERVAL_MS = 200;

function autoSyncInterval(): number {
  const override = Number(readStored(STORAGE_KEYS.testAutoSyncInterval));
  return Number.isFinite(override) && override >= MIN_TEST_INTERVAL_MS ? override : AUTO_SYNC_INTERVAL_MS;
}

function announceConflicts(conflicts: readonly SyncConflict[]): void {
  for (const conflict of conflicts) {
    const entry = findByName(conflict.filename);
    if (entry) holdBack(entry, conflict.localContent, true, conflict.type === 'delete');
  }
}

async function syncEverything(): Promise<void> {
  await flushDeletions();
  const server = await fetchServerList();
  if (!server || isSettlingConflicts()) return;
  const pass = applyServerList(server);
  if (pass.changed) showSyncStatus(text('pulledServerUpdates', '已拉取服务器更新到本地'), 'success');
  announceConflicts(pass.conflicts);
  for (const id of pass.send) {
    try {
      await syncEntry(id, true);
    } catch (error) {
      console.error('同步失败', error);
      return;
    }
  }
}

let running: Promise<void> | null = null;

/** One full background pass; a pass already running is shared instead of overlapping. */
export function syncAllFiles(): Promise<void> {
  if (!currentUser() || isSettlingConflicts()) return Promise.resolve();
  running ??= syncEverything()
    .catch(async (error: unknown) => {
      console.error('拉取服务器更新失败:', error);
      await handleSyncTokenError(error);
    })
    .finally(() => {
      running = null;
    });
  return running;
}

let syncInterval: ReturnType<typeof setInterval> | null = null;

/** The running auto-sync, or null when it is stopped. */
export function runningAutoSync(): ReturnType<typeof setInterval> | null {
  return syncInterval;
}

export function stopAutoSync(): void {
  if (syncInterval !== null) clearInterval(syncInterval);
  syncInterval = null;
}

export function startAutoSync(): void {
  stopAutoSync();
  syncInterval = setInterval(() => void syncAllFiles(), autoSyncInterval());
}

/** The auto-sync runs while someone is signed in; the network coming back starts a pass at once. */
export function installAutoSync(): void {
  onSessionChange((event) => {
    if (event.kind === 'signedIn') startAutoSync();
    else if (event.kind === 'signedOut') stopAutoSync();
  });
  window.addEventListener('online', () => void syncAllFiles());
  if (currentUser()) startAutoSync();
}
