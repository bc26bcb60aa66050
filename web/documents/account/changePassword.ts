// The password change. The service ends every session of the account when the password
// changes; the stored password is replaced so the next token renewal uses the new one.

import { byId, el } from '../../shell/dom';
import { text } from '../../shell/i18n/lookup';
import { postJson } from '../api';
import { bindDismissal, button, clearFields, fieldValue, fillPanel, formField, messageLine, modalHeader, setMessageLine, textInput } from './dialogParts';
import { rememberPassword } from './storedUser';

const OVERLAY_ID = 'changePasswordModalOverlay';
const FIELDS = ['currentPassword', 'newPassword', 'confirmNewPassword'] as const;

function show(message: string, state: 'success' | 'error'): void {
  setMessageLine('changePasswordMessage', message, state);
}

export function showChangePasswordModal(): void {
  clearFields(FIELDS);
  setMessageLine('changePasswordMessage', '', 'plain');
  byId(OVERLAY_ID)?.classList.add('show');
  byId('currentPassword')?.focus();
}

function hide(): void {
  byId(OVERLAY_ID)?.classList.remove('show');
}

let changing = false;

async function changePassword(): Promise<void> {
  const user = window.currentUser;
  if (changing || !user) return;
  const [current, next, confirmation] = FIELDS.map(fieldValue) as [string, string, string];
  if (!current || !next || !confirmation) {
    show(text('enterUsernameAndPassword', '请输入用户名和密码'), 'error');
    return;
  }
  if (next !== confirmation) {
    show(text('passwordNotMatch', '两次输入的新密码不一致'), 'error');
    return;
  }
  changing = true;
  try {
    const answer = await postJson('/auth/change_password', { username: user.username, current_password: current, new_password: next });
    if (answer.code !== 200) {
      show((typeof answer.message === 'string' && answer.message) || text('passwordChangedFailed', '密码修改失败'), 'error');
      return;
    }
    show(text('passwordChangedSuccess', '密码修改成功'), 'success');
    await rememberPassword(next);
    clearFields(FIELDS);
  } catch (error) {
    console.error('修改密码错误:', error);
    show(text('networkErrorPleaseRetry', '网络错误，请稍后重试'), 'error');
  } finally {
    changing = false;
  }
}

export function installChangePassword(): void {
  const dialog = fillPanel(OVERLAY_ID, 'account-modal', () => [
    modalHeader('changePassword', 'closeChangePasswordBtn'),
    formField('currentPassword', textInput('currentPassword', 'password', 'enterCurrentPassword', 'current-password')),
    formField('newPassword', textInput('newPassword', 'password', 'enterNewPassword', 'new-password')),
    formField('confirmNewPassword', textInput('confirmNewPassword', 'password', 'enterConfirmNewPassword', 'new-password')),
    messageLine('changePasswordMessage'),
    el('div', { className: 'modal-buttons' }, [
      button('cancelChangePasswordBtn', 'cancel', 'modal-secondary-btn'),
      button('changePasswordBtn', 'changePassword', 'modal-primary-btn'),
    ]),
  ]);
  if (!dialog) return;
  bindDismissal(dialog, ['closeChangePasswordBtn', 'cancelChangePasswordBtn'], hide);
  byId('changePasswordBtn')?.addEventListener('click', () => void changePassword());
}
