// The last save while the page is being left: no answer can be awaited, so the document stays
// pending until a later save is confirmed.

import { currentUser } from '../api/storedUser';
import { liveText } from '../library/editorContent';
import type { FileEntry } from '../library/entries';
import { currentEntry, dispatch, libraryState } from '../library/store';
import { beaconBody, saveAddress } from './serverFiles';

function sendWithoutWaiting(body: string): void {
  const blob = new Blob([body], { type: 'application/json' });
  let queued: boolean;
  try {
    queued = typeof navigator.sendBeacon === 'function' && navigator.sendBeacon(saveAddress(), blob);
  } catch {
    queued = false;
  }
  if (queued) return;
  fetch(saveAddress(), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body,
    keepalive: true,
  }).catch((error: unknown) => console.error('Beacon fetch failed:', error));
}

/**
 * The copy a save sent without waiting replaces: the service refuses the save when another
 * device saved since. Undefined when this device cannot name it (an earlier version's library):
 * then nothing is sent blind, and the next load settles it.
 */
export function expectedCopy(entry: FileEntry): number | undefined {
  const { synced, syncedAt } = libraryState();
  if (syncedAt[entry.id] !== undefined) return syncedAt[entry.id];
  return synced[entry.id] === undefined && !entry.isSynced ? 0 : undefined;
}

/** Stores the open document's live text and, for a signed-in user, sends it as a beacon. */
export function syncCurrentFileWithBeacon(): boolean {
  const entry = currentEntry();
  if (!entry) return false;
  const content = liveText(entry);
  dispatch({ type: 'save', id: entry.id, content, at: Date.now() });
  if (entry.isExternalLocal || !currentUser()) return true;
  dispatch({ type: 'markPending', ids: [entry.id], pending: true });
  const expected = expectedCopy(entry);
  if (expected !== undefined) sendWithoutWaiting(beaconBody(entry.name, content, expected));
  return true;
}
