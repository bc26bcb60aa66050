// Mirroring library changes on the service for a logged-in user. The sync module publishes the
// operations; without it (or for a guest) the change stays local, and entries stay unsynced
// for the next synchronisation.

function loggedIn(): boolean {
  return !!window.currentUser;
}

/** Sends an entry without waiting; a failure leaves it unsynced. */
export function sendToServer(id: string): void {
  if (!loggedIn() || typeof window.syncFileToServer !== 'function') return;
  Promise.resolve(window.syncFileToServer(id)).catch((error: unknown) => console.error('同步文件失败:', error));
}

/** Removes a name (a folder's marker ends in "/") from the service, without waiting. */
export function deleteOnServer(name: string): void {
  if (!loggedIn() || typeof window.deleteFileFromServer !== 'function') return;
  void window.deleteFileFromServer(name);
}

/** Deletes then sends, in that order, so the service never holds both names at once. */
export async function replaceOnServer(oldName: string, id: string): Promise<void> {
  if (!loggedIn()) return;
  await window.deleteFileFromServer?.(oldName);
  sendToServer(id);
}
