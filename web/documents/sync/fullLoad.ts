// The full load at sign-in and start-up (and after an explicit save met a conflict): the
// service's list is brought together with the library, the user settles real disagreements in
// the conflict dialog, and everything this device holds that the service lacks is sent.

import { ensureWasmTextEngineReady } from '../../shell/startup/sharedPromises';
import { text } from '../../shell/i18n/lookup';
import { showMessage, showSyncStatus } from '../../shell/messages';
import { currentUser } from '../api/storedUser';
import { getCurrentEditorContent } from '../library/editorContent';
import { restoreLibrary } from '../library/restore';
import { currentEntry, dispatch, libraryState } from '../library/store';
import { settleConflicts } from './choices';
import { showConflictModal } from './conflictDialog';
import { flushDeletions } from './mirror';
import { applyServerList, applySettled, fetchServerList } from './reconcile';
import { refreshEditShareCache } from './shareCache';
import { handleSyncTokenError, syncEntry } from './syncFile';
import { hasEditor } from '../../shell/editor/component';

/** What the load came to: the service's library, or the device's when the service had none. */
export type LoadOutcome = 'service' | 'device';

let settling = false;

/** Whether the conflict dialog of a load is open: background passes wait for the user. */
export function isSettlingConflicts(): boolean {
  return settling;
}

type SettledListener = (names: readonly string[]) => void;
const settledListeners = new Set<SettledListener>();

/**
 * Calls `listener` with the names of the documents whose conflicts the user has just settled,
 * once the library holds the settled texts. Answers the function that stops the calls.
 */
export function onConflictsSettled(listener: SettledListener): () => void {
  settledListeners.add(listener);
  return () => settledListeners.delete(listener);
}

/** The open document's live text becomes part of the library before it is compared. */
function keepLiveText(): void {
  const entry = currentEntry();
  if (!entry || entry.type !== 'file' || !hasEditor()) return;
  const live = getCurrentEditorContent(entry.id, entry.content ?? '');
  if (live === (entry.content ?? '')) return;
  dispatch({ type: 'save', id: entry.id, content: live, at: Date.now() });
  if (currentUser() && !entry.isExternalLocal) dispatch({ type: 'markPending', ids: [entry.id], pending: true });
}

/** Sends entries one after another; a failure stops the run (they stay pending). */
export async function sendEntries(ids: readonly string[]): Promise<void> {
  for (const id of ids) {
    try {
      await syncEntry(id, true);
    } catch (error) {
      console.error('自动同步文件失败:', error);
      return;
    }
  }
}

async function loadMerged(openName: string | undefined): Promise<LoadOutcome> {
  await ensureWasmTextEngineReady();
  await restoreLibrary();
  await refreshEditShareCache(true);
  keepLiveText();
  await flushDeletions();
  const server = await fetchServerList();
  if (!server) {
    showSyncStatus(text('noFilesOnServer', '服务器没有文件，使用本地文件'), 'success');
    return 'device';
  }
  const pass = applyServerList(server);
  let send = pass.send;
  if (pass.conflicts.length > 0) {
    settling = true;
    try {
      const resolved = await showConflictModal(pass.conflicts, openName);
      send = [...send, ...(await applySettled(settleConflicts(resolved, libraryState().files)))];
      const names = resolved.map((conflict) => conflict.filename);
      for (const listener of settledListeners) listener(names);
      showMessage(text('conflictResolvedFilesSynced', '冲突已解决，文件已同步'), 'success');
    } finally {
      settling = false;
    }
  }
  void sendEntries(send);
  return 'service';
}

let loading: Promise<LoadOutcome> | null = null;

/** Settles when the load now running (if any) has finished. */
export function loadInProgress(): Promise<unknown> {
  return loading ?? Promise.resolve();
}

/**
 * Brings the library in line with the service; a load already running is shared. Any failure
 * leaves the device's library as it is ("device"), after telling the user.
 */
export function loadFilesFromServer(openName?: string): Promise<LoadOutcome> {
  if (!currentUser()) return Promise.resolve('device');
  loading ??= loadMerged(openName)
    .catch(async (error: unknown) => {
      console.error('从服务器加载文件失败:', error);
      await handleSyncTokenError(error);
      showSyncStatus(text('syncFailedUseLocal', '同步失败，使用本地文件'), 'error');
      return 'device' as const;
    })
    .finally(() => {
      loading = null;
    });
  return loading;
}
