// The last save while the page is being left: no answer can be awaited, so the document stays
// pending until a later save is confirmed.

import { currentUser } from '../api/storedUser';
import { liveText } from '../library/editorContent';
import { currentEntry, dispatch } from '../library/store';
import { beaconBody, saveAddress } from './serverFiles';

function sendWithoutWaiting(body: string): void {
  const blob = new Blob([body], { type: 'application/json' });
  let queued = false;
  try {
    queued = typeof navigator.sendBeacon === 'function' && navigator.sendBeacon(saveAddress(), blob);
  } catch {
    queued = false;
  }
  if (queued) return;
  fetch(saveAddress(), { method: 'POST', headers: { 'Content-Type': 'application/json' }, body, keepalive: true }).catch((error: unknown) =>
    console.error('Beacon fetch failed:', error),
  );
}

/** Stores the open document's live text and, for a signed-in user, sends it as a beacon. */
export function syncCurrentFileWithBeacon(): boolean {
  const entry = currentEntry();
  if (!entry) return false;
  const content = liveText(entry);
  dispatch({ type: 'save', id: entry.id, content, at: Date.now() });
  if (entry.isExternalLocal || !currentUser()) return true;
  dispatch({ type: 'markPending', ids: [entry.id], pending: true });
  sendWithoutWaiting(beaconBody(entry.name, content));
  return true;
}
