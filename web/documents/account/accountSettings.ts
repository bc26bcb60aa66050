// The account settings dialog: the doors to the password change and the account deletion.

import { openDialog, type Dialog } from '../../shell/dialogs/dialog';
import { byId, el } from '../../shell/dom';
import { changePasswordDialog } from './changePassword';
import { deleteAccountDialog } from './deleteAccount';
import { button, fillPanel, modalHeader } from './dialogParts';

const OVERLAY_ID = 'userSettingsModalOverlay';
let dialog: Dialog<void> | null = null;

function buildPanel(): Node[] {
  const changePassword = button('openChangePasswordBtn', 'changePassword', 'modal-secondary-btn');
  const deleteAccount = button('openDeleteAccountBtn', 'deleteAccount', 'modal-danger-btn');
  changePassword.addEventListener('click', () => {
    dialog?.close();
    changePasswordDialog.show();
  });
  deleteAccount.addEventListener('click', () => {
    dialog?.close();
    deleteAccountDialog.show();
  });
  return [
    modalHeader('userSettings', 'closeUserSettingsBtn'),
    el('div', { className: 'account-actions' }, [changePassword, deleteAccount]),
  ];
}

export function showUserSettingsModal(): void {
  const overlay = fillPanel(OVERLAY_ID, 'account-modal', buildPanel);
  if (!overlay || dialog) return;
  dialog = openDialog<void>(overlay, { dismissValue: undefined, closeButtons: [byId('closeUserSettingsBtn')] });
  void dialog.result.then(() => {
    dialog = null;
  });
}
