// Keeping the device's copy of the library in step with the store: one subscriber that writes
// what changed since the last write that committed. Changes made in one turn of the event loop
// share one transaction; a failed write leaves the changed documents marked unsaved and tells
// the user, and the next write tries the same changes again.

import { errorMessage } from '../../shell/errors';
import { text } from '../../shell/i18n/lookup';
import { showMessage } from '../../shell/messages/notices';
import { removeStored, writeStored } from '../../shell/storage';
import { STORAGE_KEYS } from '../../shell/storageKeys';
import { isWriteEmpty, writeLibrary, type LibraryWrite, type SyncRecord } from './database';
import type { FileEntry } from './entries';
import { EMPTY_LIBRARY, type LibraryState } from './state';
import { dispatch, libraryState, subscribe } from './store';

/** The changes that take the device's copy from `stored` to `target`. */
export function libraryWrite(stored: LibraryState, target: LibraryState): LibraryWrite {
  const putEntries: FileEntry[] = [];
  const deleteEntries: string[] = [];
  if (stored.files !== target.files) {
    const before = new Map(stored.files.map((entry) => [entry.id, entry]));
    for (const entry of target.files) {
      if (before.get(entry.id) !== entry) putEntries.push(entry);
      before.delete(entry.id);
    }
    deleteEntries.push(...before.keys());
  }
  const putSync: SyncRecord[] = [];
  const deleteSync: string[] = [];
  if (stored.synced !== target.synced || stored.syncedAt !== target.syncedAt || stored.pending !== target.pending) {
    const ids = new Set([
      ...Object.keys(stored.synced),
      ...Object.keys(stored.pending),
      ...Object.keys(target.synced),
      ...Object.keys(target.pending),
    ]);
    for (const id of ids) {
      const base = target.synced[id];
      const baseModified = target.syncedAt[id];
      const pending = target.pending[id];
      if (base === stored.synced[id] && baseModified === stored.syncedAt[id] && pending === stored.pending[id])
        continue;
      if (base === undefined && pending === undefined) deleteSync.push(id);
      else
        putSync.push({
          id,
          ...(base !== undefined && { base }),
          ...(baseModified !== undefined && { baseModified }),
          ...(pending && { pending }),
        });
    }
  }
  return {
    putEntries,
    deleteEntries,
    putSync,
    deleteSync,
    ...(stored.syncAccount !== target.syncAccount && { syncAccount: target.syncAccount }),
    ...(stored.deletions !== target.deletions && { deletions: target.deletions }),
  };
}

let stored: LibraryState = EMPTY_LIBRARY;
// Where each entry sits in the library; new entries come after every position given so far.
let positions = new Map<string, number>();
let nextPosition = 0;

function positionOf(id: string): number {
  let position = positions.get(id);
  if (position === undefined) {
    position = nextPosition++;
    positions.set(id, position);
  }
  return position;
}
let queue: Promise<boolean> = Promise.resolve(true);
let scheduled = false;
let persisting = false;

function reportFailure(error: unknown, write: LibraryWrite): void {
  const documents = write.putEntries.filter((entry) => entry.type === 'file').map((entry) => entry.id);
  if (documents.length > 0) dispatch({ type: 'markUnsaved', ids: documents });
  console.error('[library] writing to the device failed:', error);
  showMessage(`${text('librarySaveFailed', '无法保存到本设备，文档仍标为未保存：')}${errorMessage(error)}`, 'error');
}

async function writeLatest(): Promise<boolean> {
  scheduled = false;
  const target = libraryState();
  const write = libraryWrite(stored, target);
  if (isWriteEmpty(write)) return true;
  try {
    await writeLibrary(write, positionOf);
    stored = target;
    return true;
  } catch (error) {
    reportFailure(error, write);
    return false;
  }
}

function schedule(): void {
  if (!persisting || scheduled) return;
  scheduled = true;
  queueMicrotask(() => {
    queue = queue.then(writeLatest, writeLatest);
  });
}

/**
 * Starts writing every change after `restored`, the value just read from the device. Called
 * once the library has been read; changes before that have nothing to be compared with.
 */
export function startPersisting(restored: LibraryState, restoredPositions: ReadonlyMap<string, number>): void {
  stored = restored;
  positions = new Map(restoredPositions);
  nextPosition = 0;
  for (const position of positions.values()) nextPosition = Math.max(nextPosition, position + 1);
  persisting = true;
  schedule();
}

/** The user record is small and read synchronously at start, so it stays in local storage. */
function storeUser(next: LibraryState, previous: LibraryState): void {
  if (next.user === previous.user) return;
  if (next.user) writeStored(STORAGE_KEYS.user, JSON.stringify(next.user));
  else removeStored(STORAGE_KEYS.user);
}

/** The one subscriber that keeps the device's copy: installed in the module phase. */
export function installPersistence(): () => void {
  return subscribe((next, previous) => {
    storeUser(next, previous);
    schedule();
  });
}

/**
 * Resolves once every change made so far is on the device: true, or false when a write failed
 * (its documents are then marked unsaved and the user was told).
 */
export async function libraryFlushed(): Promise<boolean> {
  if (!persisting) return false;
  // The microtask that queues the latest write runs before this continuation.
  await Promise.resolve();
  return queue;
}
