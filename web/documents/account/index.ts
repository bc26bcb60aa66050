// The user account: login and registration, the user menu, logout, password change and account
// deletion. The account's dialogs follow the session: whoever signs the user out (a failed token
// renewal, a deleted account) the menu changes, and the login is offered where it should be.

import { text } from '../../shell/i18n/lookup';
import { showMessage } from '../../shell/messages';
import { onSessionChange } from '../api/storedUser';
import { showLoginModal } from './loginDialog';
import { showUserInfo } from './userMenu';

export { showLoginModal } from './loginDialog';
export { logout } from './logout';
export { handleLoginButtonClick, showUserInfo } from './userMenu';

export function installAccount(): void {
  onSessionChange((event) => {
    showUserInfo();
    if (event.kind === 'loginRequested') showLoginModal();
    else if (event.kind === 'signedOut' && event.reason === 'expired') {
      showMessage(text('sessionExpiredPleaseLogin', '登录会话已过期，请重新登录'), 'warning');
      showLoginModal();
    } else if (event.kind === 'signedOut' && event.reason === 'accountDeleted') {
      showMessage(text('deleteAccountSuccess', '账户已成功注销'), 'success');
      showLoginModal();
    }
  });
}
