// Signing in, or the signed-in user's menu, from the top bar, the menu bar, a shortcut and the
// slash panel.

import { defineFeature } from '../../shell/features/declaration';
import { handleLoginButtonClick } from './userMenu';

export const accountFeature = defineFeature({
  name: 'account',
  commands: [
    {
      id: 'login',
      textKey: 'login',
      icon: 'fas fa-user',
      run: () => handleLoginButtonClick(),
      menuBar: { id: 'desktopLoginBtn', order: 20, textKey: 'login' },
      controls: ['mobileLoginBtn'],
      shortcut: { id: 'openLoginMenu', textKey: 'keyboardShortcutLoginMenu', defaultValue: 'U', order: 20 },
      slashActions: ['login', 'register'],
    },
  ],
});
