// The user account: login and registration, the user menu, logout, password change, account
// deletion, and the sealed password the other Parts send to the service.

import { hideUserSettingsModal, installAccountSettings, showUserSettingsModal } from './accountSettings';
import { installChangePassword } from './changePassword';
import { installDeleteAccount } from './deleteAccount';
import { hideLoginModal, installLoginDialog, showLoginModal } from './loginDialog';
import { logout } from './logout';
import { getStoredPassword, sealLegacyPassword } from './storedUser';
import { handleLoginButtonClick, showUserInfo } from './userMenu';

export function installAccount(): void {
  Object.assign(window, {
    showLoginModal,
    hideLoginModal,
    handleLoginButtonClick,
    showUserInfo,
    logout,
    showUserSettingsModal,
    hideUserSettingsModal,
    getStoredPassword,
  });
  installLoginDialog();
  installAccountSettings();
  installChangePassword();
  installDeleteAccount();
  // The start-up reads the user record on this same event, before this listener runs.
  document.addEventListener('DOMContentLoaded', sealLegacyPassword);
}
