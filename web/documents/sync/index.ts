// Cloud sync for a signed-in user: saves mirrored on the service, changes pulled, the library
// brought in line at a load, and conflicts settled in a dialog.

export { syncCurrentFileWithBeacon } from './beacon';
export { loadFilesFromServer, type LoadOutcome } from './fullLoad';
export { deleteFileFromServer, deleteOnServer, markPendingServerSync, sendToServer, serverName } from './mirror';
export { clearAutoSave, pendingAutoSave, saveCurrentFile, startAutoSave, type SaveOutcome } from './save';
export { installAutoSync, runningAutoSync, startAutoSync, stopAutoSync, syncAllFiles } from './syncAll';
export { syncFileToServer } from './syncFile';

import { installAutoSave } from './save';
import { clearAccountCachesOnSessionChange } from './sessionCaches';
import { installAutoSync } from './syncAll';

export function installSync(): void {
  installAutoSave();
  installAutoSync();
  clearAccountCachesOnSessionChange();
}
