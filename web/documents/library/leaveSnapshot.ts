// The open document's text at the moment the page is left. Writes to IndexedDB that start while
// a page unloads may never commit, so the text also goes, synchronously, to one small
// local-storage record; the next start applies it when it is newer than what the library kept.

import { readStoredJson, removeStored, writeStored } from '../../shell/storage';
import { STORAGE_KEYS } from '../../shell/storageKeys';
import type { FileEntry } from './entries';
import { dispatch, findEntry, libraryState } from './store';

interface LeaveSnapshot {
  id: string;
  content: string;
  at: number;
}

function isSnapshot(value: unknown): value is LeaveSnapshot {
  const record = value as LeaveSnapshot | null;
  return (
    !!record && typeof record.id === 'string' && typeof record.content === 'string' && typeof record.at === 'number'
  );
}

/** Keeps `content` of document `entry` for the next start; called while the page is left. */
export function keepLeaveSnapshot(entry: FileEntry, content: string): void {
  if (entry.type !== 'file') return;
  writeStored(
    STORAGE_KEYS.leaveSnapshot,
    JSON.stringify({ id: entry.id, content, at: Date.now() } satisfies LeaveSnapshot),
  );
}

/**
 * At start, once the library was read: a snapshot newer than its document's last save becomes
 * that document's text, saved like any other (and waiting to be sent for a signed-in user).
 */
export function applyLeaveSnapshot(): void {
  const snapshot = readStoredJson<LeaveSnapshot | null>(STORAGE_KEYS.leaveSnapshot, null, isSnapshot);
  removeStored(STORAGE_KEYS.leaveSnapshot);
  const entry = snapshot ? findEntry(snapshot.id) : undefined;
  if (!snapshot || !entry || entry.content === snapshot.content || (entry.lastModified ?? 0) >= snapshot.at) return;
  dispatch({ type: 'save', id: entry.id, content: snapshot.content, at: snapshot.at });
  if (libraryState().user && !entry.isExternalLocal) dispatch({ type: 'markPending', ids: [entry.id], pending: true });
}
