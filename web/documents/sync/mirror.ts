// Mirroring the user's file operations on the service: new entries are sent, deleted names are
// deleted there. A deletion is queued in the library state first and leaves the queue only when
// the service answered, so a deletion made offline reaches the service later instead of being
// undone by the next load; a document changed elsewhere after it was deleted here comes back
// rather than being deleted unseen.

import { errorMessage } from '../../shell/errors';
import { text } from '../../shell/i18n/lookup';
import { showMessage } from '../../shell/messages';
import { currentUser } from '../api/storedUser';
import type { FileEntry } from '../library/entries';
import { dispatch, libraryState } from '../library/store';
import { deleteServerFile } from './serverFiles';
import { fetchServerSnapshot, isNetworkFailure, syncFileToServer } from './syncFile';

/** Sends entries without waiting; a failure leaves them pending for the next pass. */
export function sendToServer(...ids: string[]): void {
  if (!currentUser()) return;
  void (async () => {
    for (const id of ids) {
      try {
        await syncFileToServer(id);
      } catch (error) {
        console.error('同步文件失败:', error);
        return;
      }
    }
  })();
}

/** The name an entry has on the service: a folder is its marker. */
export function serverName(entry: Pick<FileEntry, 'name' | 'type'>): string {
  return entry.type === 'folder' ? `${entry.name}/` : entry.name;
}

/**
 * Deletes `name` on the service if it still holds `base` (or the base is unknown). A copy
 * changed elsewhere since this device last agreed on it is kept there, and comes back here.
 */
async function deleteOne(name: string, base: string | null): Promise<void> {
  let expected: number | null = null;
  if (base !== null) {
    const snapshot = await fetchServerSnapshot(name);
    if (!snapshot || snapshot.content !== base) {
      dispatch({ type: 'dropDeletions', names: [name] });
      return;
    }
    expected = snapshot.lastModified;
  }
  const answer = await deleteServerFile(name, expected);
  // 409: saved elsewhere between the look and the deletion; that copy stays and comes back here.
  if (!answer.ok && answer.code !== 409) throw new Error(answer.message || text('deleteFailed', '删除失败'));
  dispatch({ type: 'dropDeletions', names: [name] });
}

let flushing: Promise<void> | null = null;

/**
 * Sends every queued deletion, one after another. A network failure keeps the rest queued for
 * the next pass; any other refusal is told to the user and dropped.
 */
export function flushDeletions(): Promise<void> {
  flushing ??= (async () => {
    for (const [name, base] of Object.entries(libraryState().deletions)) {
      if (!currentUser()) return;
      try {
        await deleteOne(name, base);
      } catch (error) {
        if (isNetworkFailure(error)) return;
        console.error('从服务器删除文件失败', error);
        dispatch({ type: 'dropDeletions', names: [name] });
        // Queued deletions are sent by background passes too, often while the user types: a
        // message tells them without taking the keyboard away.
        showMessage(`${text('deleteFileFailed', '删除文件失败: ')}${errorMessage(error)}`, 'error');
      }
    }
  })().finally(() => {
    flushing = null;
  });
  return flushing;
}

/**
 * The service names of `entries` with their bases, read before the library forgets them (a
 * rename or a deletion drops an entry's base).
 */
export function deletionsOf(entries: readonly FileEntry[]): Record<string, string | null> {
  const { synced } = libraryState();
  const deletions: Record<string, string | null> = {};
  for (const entry of entries) {
    if (!entry.isExternalLocal)
      deletions[serverName(entry)] = entry.type === 'folder' ? null : (synced[entry.id] ?? null);
  }
  return deletions;
}

/** Queues `deletions` (from deletionsOf) and sends the queue, for a signed-in user. */
export function deleteOnServer(deletions: Readonly<Record<string, string | null>>): Promise<void> {
  if (!currentUser() || Object.keys(deletions).length === 0) return Promise.resolve();
  dispatch({ type: 'queueDeletions', deletions });
  return flushDeletions();
}

/** Deletes the service's copy of one name, whatever it holds; always resolves. */
export async function deleteFileFromServer(name: string): Promise<void> {
  if (!currentUser()) return;
  dispatch({ type: 'queueDeletions', deletions: { [name]: null } });
  await flushDeletions();
}

/** Marks a document as owed to the service (or settled), as a save or a failed send would. */
export function markPendingServerSync(id: string, pending: boolean): void {
  dispatch({ type: 'markPending', ids: [id], pending: pending === true });
}
