// Deleting the account: the user types their name, the browser's own box asks once more, and
// the stored password proves the user to the service.

import { byId, el } from '../../shell/dom';
import { isEnglish, text } from '../../shell/i18n/lookup';
import { removeStored } from '../../shell/storage';
import { postJson } from '../api';
import { bindDismissal, button, clearFields, fieldValue, fillPanel, formField, messageLine, modalHeader, setMessageLine, textInput, translated } from './dialogParts';
import { showLoginModal } from './loginDialog';
import { stopBackgroundSync } from './logout';
import { forgetUser, getStoredPassword } from './storedUser';
import { showUserInfo } from './userMenu';

const OVERLAY_ID = 'deleteAccountModalOverlay';

function show(message: string): void {
  setMessageLine('deleteAccountMessage', message, 'error');
}

export function showDeleteAccountModal(): void {
  clearFields(['deleteAccountConfirmUsername']);
  setMessageLine('deleteAccountMessage', '', 'plain');
  byId(OVERLAY_ID)?.classList.add('show');
  byId('deleteAccountConfirmUsername')?.focus();
}

function hide(): void {
  byId(OVERLAY_ID)?.classList.remove('show');
}

function confirmationRefusal(typed: string, username: string): string | null {
  if (!typed) return isEnglish() ? 'Please enter your username to confirm account deletion' : '请输入用户名以确认注销账户';
  if (typed !== username) return text('deleteAccountConfirmMismatch', '输入的用户名不正确');
  return null;
}

function accountRemoved(): void {
  stopBackgroundSync();
  forgetUser();
  removeStored('vditor_files');
  removeStored('guestNoticeDismissed');
  hide();
  showUserInfo();
  window.showMessage?.(text('deleteAccountSuccess', '账户已成功注销'), 'success');
  showLoginModal();
}

let deleting = false;

async function deleteAccount(): Promise<void> {
  const user = window.currentUser;
  if (deleting || !user) return;
  const refusal = confirmationRefusal(fieldValue('deleteAccountConfirmUsername'), user.username);
  if (refusal) {
    show(refusal);
    return;
  }
  if (!window.confirm(text('deleteAccountConfirmMessage', '您确定要注销账户吗？此操作不可撤销，将删除您的所有文件和历史记录。'))) return;
  deleting = true;
  try {
    const password = (await getStoredPassword()) ?? '';
    const answer = await postJson('/auth/delete_account', { username: user.username, password });
    if (answer.code === 200) accountRemoved();
    else show((typeof answer.message === 'string' && answer.message) || text('deleteAccountFailed', '注销账户失败'));
  } catch (error) {
    console.error('注销账户错误:', error);
    show(text('networkErrorPleaseRetry', '网络错误，请稍后重试'));
  } finally {
    deleting = false;
  }
}

export function installDeleteAccount(): void {
  const dialog = fillPanel(OVERLAY_ID, 'account-modal', () => [
    modalHeader('deleteAccount', 'closeDeleteAccountBtn'),
    translated('p', 'deleteAccountWarning', { className: 'account-warning' }),
    formField('username', textInput('deleteAccountConfirmUsername', 'text', 'deleteAccountConfirmUsername', 'off')),
    messageLine('deleteAccountMessage'),
    el('div', { className: 'modal-buttons' }, [
      button('cancelDeleteAccountBtn', 'cancel', 'modal-secondary-btn'),
      button('deleteAccountBtn', 'deleteAccountConfirm', 'modal-danger-btn'),
    ]),
  ]);
  if (!dialog) return;
  bindDismissal(dialog, ['closeDeleteAccountBtn', 'cancelDeleteAccountBtn'], hide);
  byId('deleteAccountBtn')?.addEventListener('click', () => void deleteAccount());
}
