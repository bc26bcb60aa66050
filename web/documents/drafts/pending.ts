// Documents changed while the page was ending wait for the next synchronisation. The mark is
// stored at once, because the page may be gone before any sync runs.

import { writeStored } from '../../shell/storage';

const PENDING_SYNC_KEY = 'vditor_pending_server_sync';

/** For a logged-in user, marks document `id` as waiting to be sent; guests have nothing to send. */
export function markPendingForUser(id: string): void {
  if (!window.currentUser) return;
  window.pendingServerSync ??= {};
  window.pendingServerSync[id] = true;
  writeStored(PENDING_SYNC_KEY, JSON.stringify(window.pendingServerSync));
}
