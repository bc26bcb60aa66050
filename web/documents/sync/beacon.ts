// The last save while the page is being left: no answer can be awaited, so the document stays
// pending until a later save is confirmed.

import { storeLibrary } from '../library/store';
import { findEntry, liveText, markPendingServerSync } from './documentState';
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

export function syncCurrentFileWithBeacon(): boolean {
  const entry = window.currentFileId ? findEntry(window.currentFileId) : undefined;
  if (!entry) return false;
  entry.content = liveText(entry);
  entry.lastModified = Date.now();
  try {
    storeLibrary();
  } catch {
    // Leaving the page: nothing else can be done about a full storage.
  }
  delete window.unsavedChanges[entry.id];
  if (entry.isExternalLocal || !window.currentUser) return true;
  markPendingServerSync(entry.id, true);
  sendWithoutWaiting(beaconBody(entry.name, entry.content ?? ''));
  return true;
}
