// Logging out: unsaved documents are offered a last sync; the library stays on the device.

import { text } from '../../shell/i18n/lookup';
import { removeStored } from '../../shell/storage';
import { showLoginModal } from './loginDialog';
import { forgetUser } from './storedUser';
import { showUserInfo } from './userMenu';

/** Stops the sync timers; the sync module's own stop when present, else the timers themselves. */
export function stopBackgroundSync(): void {
  if (typeof window.stopAutoSync === 'function') window.stopAutoSync();
  else if (window.syncInterval) clearInterval(window.syncInterval);
  window.syncInterval = null;
}

function stopAutoSave(): void {
  if (typeof window.clearAutoSave === 'function') window.clearAutoSave();
  else if (window.autoSaveTimer) clearTimeout(window.autoSaveTimer);
  window.autoSaveTimer = null;
}

function hasUnsavedDocuments(): boolean {
  return Object.values(window.unsavedChanges ?? {}).some(Boolean);
}

export async function logout(): Promise<void> {
  if (hasUnsavedDocuments()) {
    const save = await window.customConfirm?.(text('unsavedFilesSave', '有文件尚未保存，是否保存？'));
    if (save) {
      try {
        await window.syncAllFiles?.();
      } catch (error) {
        // The documents stay in the local library, so logging out loses nothing.
        console.error('Failed to sync files before logout:', error);
      }
    }
  }
  stopBackgroundSync();
  forgetUser();
  removeStored('guestNoticeDismissed');
  showUserInfo();
  stopAutoSave();
  showLoginModal();
  window.showMessage?.(text('loggedOut', '已退出登录'), 'info');
  window.showGuestNoticeBanner?.();
}
