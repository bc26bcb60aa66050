// Cloud sync for a logged-in user: saves mirrored on the service, changes pulled, lists merged at
// a load, and conflicts settled in a dialog. Published on window.

import { syncCurrentFileWithBeacon } from './beacon';
import { showDiffModal } from './diffModal';
import { markPendingServerSync } from './documentState';
import { loadFilesFromServer } from './loadFromServer';
import { deleteFileFromServer, startAutoSync, stopAutoSync, syncAllFiles } from './syncAll';
import { syncAfterLocalSave, syncFileToServer } from './syncFile';

export function installSync(): void {
  Object.assign(window, {
    markPendingServerSync,
    syncAfterLocalSave,
    syncFileToServer,
    deleteFileFromServer,
    syncAllFiles,
    startAutoSync,
    stopAutoSync,
    loadFilesFromServer,
    syncCurrentFileWithBeacon,
    showDiffModal,
  });
  // The network coming back is the earliest moment the held-back saves can go out.
  window.addEventListener('online', () => void syncAllFiles());
}
