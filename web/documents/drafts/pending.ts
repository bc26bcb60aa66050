// Documents changed while the page was ending wait for the next synchronisation. The sync module
// owns the mark; without it (or for a guest) there is nothing to send later.

/** For a logged-in user, marks document `id` as waiting to be sent. */
export function markPendingForUser(id: string): void {
  if (!window.currentUser) return;
  window.markPendingServerSync?.(id, true);
}
