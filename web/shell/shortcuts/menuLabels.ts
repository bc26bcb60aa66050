// The menu-bar buttons' labels with their shortcuts: "文件(F)", tooltip "文件 [F]".

import { byId } from '../dom';
import { label } from '../i18n/lookup';
import { resolveShortcuts, SHORTCUT_ACTIONS } from './catalogue';

/** The shortcuts now in force. */
export function currentShortcuts(): Record<string, string> {
  return resolveShortcuts(window.userSettings?.keyboardShortcuts);
}

/** Runs after every translation pass and every re-wiring. */
export function updateToolbarShortcutLabels(): void {
  const shortcuts = currentShortcuts();
  for (const action of SHORTCUT_ACTIONS) {
    if (!action.toolbarButtonId || !action.toolbarTextKey) continue;
    const button = byId(action.toolbarButtonId);
    if (!button) continue;
    const name = label(action.toolbarTextKey);
    const shortcut = shortcuts[action.id];
    if (shortcut) {
      button.textContent = `${name}(${shortcut})`;
      button.title = `${name} [${shortcut}]`;
    } else {
      button.textContent = name;
      button.removeAttribute('title');
    }
  }
}
