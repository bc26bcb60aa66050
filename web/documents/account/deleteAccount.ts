// Deleting the account: the user types their name and password, the browser's own box asks once
// more, and the password proves the user to the service. The library stays on the device.

import { isEnglish, text } from '../../shell/i18n/lookup';
import { requestFailureText } from '../api/decoding';
import { ENDPOINTS } from '../api/endpoints';
import { callService } from '../api/serviceCall';
import { currentUser, forgetUser } from '../api/storedUser';
import { removeStored } from '../../shell/storage';
import { STORAGE_KEYS } from '../../shell/storageKeys';
import { dispatch, libraryState } from '../library/store';
import { formDialog } from './formDialog';

function confirmationRefusal(typed: string, username: string): string | null {
  if (!typed)
    return isEnglish() ? 'Please enter your username to confirm account deletion' : '请输入用户名以确认注销账户';
  if (typed !== username) return text('deleteAccountConfirmMismatch', '输入的用户名不正确');
  return null;
}

async function deleteAccount(values: Record<string, string>) {
  const user = currentUser();
  if (!user) return { message: '', state: 'plain' as const, close: true };
  const refusal = confirmationRefusal(values.deleteAccountConfirmUsername ?? '', user.username);
  if (refusal) return { message: refusal, state: 'error' as const };
  const password = values.deleteAccountPassword ?? '';
  if (!password) return { message: text('enterPassword', '请输入密码'), state: 'error' as const };
  if (
    !window.confirm(
      text('deleteAccountConfirmMessage', '您确定要注销账户吗？此操作不可撤销，将删除您的所有文件和历史记录。'),
    )
  )
    return { message: '', state: 'plain' as const };
  try {
    const answer = await callService(ENDPOINTS.deleteAccount, { username: user.username, password });
    if (!answer.ok)
      return {
        message: answer.message || text('deleteAccountFailed', '注销账户失败'),
        state: 'error' as const,
      };
    forgetUser('accountDeleted');
    // The account's documents are gone from the service; the device's copies go with them.
    dispatch({ type: 'remove', ids: libraryState().files.map((entry) => entry.id) });
    removeStored(STORAGE_KEYS.guestNoticeDismissed);
    return { message: '', state: 'plain' as const, close: true };
  } catch (error) {
    console.error('注销账户错误:', error);
    return { message: requestFailureText(error), state: 'error' as const };
  }
}

export const deleteAccountDialog = formDialog({
  overlayId: 'deleteAccountModalOverlay',
  titleKey: 'deleteAccount',
  closeId: 'closeDeleteAccountBtn',
  warningKey: 'deleteAccountWarning',
  fields: [
    {
      id: 'deleteAccountConfirmUsername',
      labelKey: 'username',
      type: 'text',
      placeholderKey: 'deleteAccountConfirmUsername',
      autocomplete: 'off',
    },
    {
      id: 'deleteAccountPassword',
      labelKey: 'password',
      type: 'password',
      placeholderKey: 'enterPassword',
      autocomplete: 'current-password',
    },
  ],
  messageId: 'deleteAccountMessage',
  cancelId: 'cancelDeleteAccountBtn',
  submitId: 'deleteAccountBtn',
  submitKey: 'deleteAccountConfirm',
  danger: true,
  submit: deleteAccount,
});
