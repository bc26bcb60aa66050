// The menu-bar buttons' labels with their shortcuts: "文件(F)", tooltip "文件 [F]".

import { byId } from '../dom';
import { label } from '../i18n/lookup';
import { pageShortcutActions, resolveShortcuts } from './catalogue';
import { settingsState } from '../settings/store';

/** The shortcuts now in force. */
export function currentShortcuts(): Record<string, string> {
  return resolveShortcuts(settingsState().keyboardShortcuts);
}

/** Names that stand in for a button's own label, by button id (the signed-in user's name, say). */
const labelOverrides = new Map<string, string>();

/**
 * Shows `name` on a menu-bar button instead of its own label, with its shortcut as before; null
 * gives the button its own label back.
 */
export function setToolbarLabel(buttonId: string, name: string | null): void {
  if (name === null) labelOverrides.delete(buttonId);
  else labelOverrides.set(buttonId, name);
  updateToolbarShortcutLabels();
}

/** Runs after every translation pass and every re-wiring. */
export function updateToolbarShortcutLabels(): void {
  const shortcuts = currentShortcuts();
  for (const action of pageShortcutActions()) {
    if (!action.toolbarButtonId || !action.toolbarTextKey) continue;
    const button = byId(action.toolbarButtonId);
    if (!button) continue;
    const name = labelOverrides.get(action.toolbarButtonId) ?? label(action.toolbarTextKey);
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
