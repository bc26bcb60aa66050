// The password change. The service ends every session of the account when the password
// changes, and answers a new one for this page.

import { text } from '../../shell/i18n/lookup';
import { requestFailureText } from '../api/decoding';
import { ENDPOINTS } from '../api/endpoints';
import { callService } from '../api/serviceCall';
import { currentUser, rememberSession } from '../api/storedUser';
import { formDialog } from './formDialog';

async function changePassword(values: Record<string, string>) {
  const user = currentUser();
  const current = values.currentPassword ?? '';
  const next = values.newPassword ?? '';
  if (!user) return { message: '', state: 'plain' as const, close: true };
  if (!current || !next || !values.confirmNewPassword)
    return { message: text('enterUsernameAndPassword', '请输入用户名和密码'), state: 'error' as const };
  if (next !== values.confirmNewPassword)
    return { message: text('passwordNotMatch', '两次输入的新密码不一致'), state: 'error' as const };
  try {
    const answer = await callService(ENDPOINTS.changePassword, {
      username: user.username,
      current_password: current,
      new_password: next,
    });
    if (!answer.ok)
      return {
        message: answer.message || text('passwordChangedFailed', '密码修改失败'),
        state: 'error' as const,
      };
    if (answer.data && currentUser()?.username === user.username) rememberSession(answer.data);
    return { message: text('passwordChangedSuccess', '密码修改成功'), state: 'success' as const };
  } catch (error) {
    console.error('修改密码错误:', error);
    return { message: requestFailureText(error), state: 'error' as const };
  }
}

export const changePasswordDialog = formDialog({
  overlayId: 'changePasswordModalOverlay',
  titleKey: 'changePassword',
  closeId: 'closeChangePasswordBtn',
  fields: [
    {
      id: 'currentPassword',
      labelKey: 'currentPassword',
      type: 'password',
      placeholderKey: 'enterCurrentPassword',
      autocomplete: 'current-password',
    },
    {
      id: 'newPassword',
      labelKey: 'newPassword',
      type: 'password',
      placeholderKey: 'enterNewPassword',
      autocomplete: 'new-password',
    },
    {
      id: 'confirmNewPassword',
      labelKey: 'confirmNewPassword',
      type: 'password',
      placeholderKey: 'enterConfirmNewPassword',
      autocomplete: 'new-password',
    },
  ],
  messageId: 'changePasswordMessage',
  cancelId: 'cancelChangePasswordBtn',
  submitId: 'changePasswordBtn',
  submitKey: 'changePassword',
  submit: changePassword,
});
