// Logging out: unsaved documents are offered a last sync, the session ends on the service, and
// the library stays on the device.

import { text } from '../../shell/i18n/lookup';
import { customConfirm, showMessage } from '../../shell/messages';
import { removeStored } from '../../shell/storage';
import { STORAGE_KEYS } from '../../shell/storageKeys';
import { showGuestNoticeBanner } from '../../shell/startup/topNotice';
import { endSession } from '../api/session';
import { forgetUser } from '../api/storedUser';
import { libraryState } from '../library/store';
import { clearAutoSave } from '../sync/save';
import { syncAllFiles } from '../sync/syncAll';
import { showLoginModal } from './loginDialog';

export async function logout(): Promise<void> {
  if (
    Object.keys(libraryState().unsaved).length > 0 &&
    (await customConfirm(text('unsavedFilesSave', '有文件尚未保存，是否保存？')))
  ) {
    try {
      await syncAllFiles();
    } catch (error) {
      // The documents stay in the local library, so logging out loses nothing.
      console.error('Failed to sync files before logout:', error);
    }
  }
  // Signed out on this page all the same: an unreachable service must not keep the user in.
  await endSession();
  forgetUser('logout');
  removeStored(STORAGE_KEYS.guestNoticeDismissed);
  clearAutoSave();
  showLoginModal();
  showMessage(text('loggedOut', '已退出登录'), 'info');
  showGuestNoticeBanner();
}
