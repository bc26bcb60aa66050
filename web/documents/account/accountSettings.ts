// The account settings dialog: the doors to the password change and the account deletion.

import { byId, el } from '../../shell/dom';
import { showChangePasswordModal } from './changePassword';
import { showDeleteAccountModal } from './deleteAccount';
import { bindDismissal, button, fillPanel, modalHeader } from './dialogParts';

const OVERLAY_ID = 'userSettingsModalOverlay';

export function showUserSettingsModal(): void {
  byId(OVERLAY_ID)?.classList.add('show');
}

export function hideUserSettingsModal(): void {
  byId(OVERLAY_ID)?.classList.remove('show');
}

export function installAccountSettings(): void {
  const dialog = fillPanel(OVERLAY_ID, 'account-modal', () => [
    modalHeader('userSettings', 'closeUserSettingsBtn'),
    el('div', { className: 'account-actions' }, [
      button('openChangePasswordBtn', 'changePassword', 'modal-secondary-btn'),
      button('openDeleteAccountBtn', 'deleteAccount', 'modal-danger-btn'),
    ]),
  ]);
  if (!dialog) return;
  bindDismissal(dialog, ['closeUserSettingsBtn'], hideUserSettingsModal);
  byId('openChangePasswordBtn')?.addEventListener('click', () => {
    hideUserSettingsModal();
    showChangePasswordModal();
  });
  byId('openDeleteAccountBtn')?.addEventListener('click', () => {
    hideUserSettingsModal();
    showDeleteAccountModal();
  });
}
