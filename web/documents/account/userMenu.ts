// The login button: the user menu for a signed-in user, the login dialog for a guest. The button
// follows the session, whoever signed in or out.

import { byId, el } from '../../shell/dom';
import { text } from '../../shell/i18n/lookup';
import { setToolbarLabel } from '../../shell/shortcuts/menuLabels';
import { currentUser } from '../api/storedUser';
import { showUserSettingsModal } from './accountSettings';
import { showLoginModal } from './loginDialog';
import { logout } from './logout';

function closeUserMenu(): void {
  byId('userMenuDropdown')?.classList.remove('show');
}

function fillUserInfo(username: string): void {
  const item = byId('userInfoItem');
  if (!item) return;
  let name = item.querySelector('span');
  if (!name) {
    name = el('span');
    item.prepend(name);
  }
  name.replaceChildren(el('i', { className: 'fas fa-user' }), ` ${username}`);
}

/** The login button's click; it never reaches the page-wide menu closer. */
export function handleLoginButtonClick(event?: Event): void {
  event?.stopPropagation();
  const user = currentUser();
  if (!user) {
    showLoginModal();
    return;
  }
  fillUserInfo(user.username);
  const settings = byId('userSettingsBtn');
  if (settings) {
    settings.onclick = () => {
      closeUserMenu();
      showUserSettingsModal();
    };
  }
  const logoutItem = byId('logoutItem');
  if (logoutItem) {
    logoutItem.onclick = () => {
      closeUserMenu();
      void logout();
    };
  }
  byId('userMenuDropdown')?.classList.toggle('show');
}

/**
 * Marks the login buttons as signed in (the menu bar shows the user's name, the icon button the
 * title "User Menu"; both open the menu with the logout) or as the login.
 */
export function showUserInfo(): void {
  const user = currentUser();
  const signedIn = !!user;
  const control = byId('mobileLoginBtn');
  if (control) {
    control.classList.toggle('logged-in', signedIn);
    control.title = signedIn ? text('userMenu', '用户菜单') : text('login', '登录');
  }
  setToolbarLabel('desktopLoginBtn', user ? user.username : null);
  if (!signedIn) closeUserMenu();
}
