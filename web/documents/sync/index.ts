// Cloud sync for a signed-in user: saves mirrored on the service, changes pulled, the library
// brought in line at a load, and conflicts settled in a dialog.

export { syncCurrentFileWithBeacon } from './beacon';
export { loadFilesFromServer, type LoadOutcome } from './fullLoad';
export { deleteFileFromServer, deleteOnServer, sendToServer, serverName } from './mirror';
export { clearAutoSave, saveCurrentFile, startAutoSave, type SaveOutcome } from './save';
export { installAutoSync, startAutoSync, stopAutoSync, syncAllFiles } from './syncAll';
export { syncFileToServer } from './syncFile';

import { showDiffModal } from '../compare/comparisonView';
import { installAutoSave } from './save';
import { clearAccountCachesOnSessionChange } from './sessionCaches';
import { installAutoSync } from './syncAll';

export function installSync(): void {
  window.showDiffModal = showDiffModal;
  installAutoSave();
  installAutoSync();
  clearAccountCachesOnSessionChange();
}
