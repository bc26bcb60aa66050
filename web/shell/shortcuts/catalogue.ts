// The shortcut catalogue in matching order (the first action whose shortcut equals the pressed
// one wins), and the resolution of a stored map into a complete one.

import type { DictionaryKey } from '../i18n';
import type { CommandId } from '../menus/commands';
import { normalizeShortcut } from './shortcutText';

export interface ShortcutAction {
  id: string;
  /** Label of the action's settings row. */
  textKey: DictionaryKey;
  defaultValue: string;
  /** Whether it may fire while the focus is in the editor: plain letters must stay typing. */
  allowInEditor: boolean;
  /** The menu-bar button a menu action opens, and that button's label. */
  toolbarButtonId?: string;
  toolbarTextKey?: DictionaryKey;
  /** What the action runs; for a menu action, what it runs when its menu-bar button is missing. */
  command?: CommandId;
}

function menuAction(
  id: string,
  textKey: DictionaryKey,
  defaultValue: string,
  toolbarButtonId: string,
  toolbarTextKey: DictionaryKey,
  command?: CommandId,
): ShortcutAction {
  return {
    id,
    textKey,
    defaultValue,
    allowInEditor: false,
    toolbarButtonId,
    toolbarTextKey,
    ...(command && { command }),
  };
}

function commandAction(id: string, textKey: DictionaryKey, defaultValue: string, command: CommandId): ShortcutAction {
  return { id, textKey, defaultValue, allowInEditor: true, command };
}

export const SHORTCUT_ACTIONS: readonly ShortcutAction[] = [
  menuAction('openFileMenu', 'keyboardShortcutFileMenu', 'F', 'desktopFileBtn', 'fileMenu', 'fileList'),
  menuAction('openLoginMenu', 'keyboardShortcutLoginMenu', 'U', 'desktopLoginBtn', 'login', 'login'),
  menuAction('openInsertMenu', 'keyboardShortcutInsertMenu', 'I', 'desktopInsertBtn', 'insert', 'insert'),
  menuAction('openAIAssistant', 'keyboardShortcutAIAssistant', 'A', 'desktopAIBtn', 'aiAssistant', 'aiAssistant'),
  menuAction('openEditMenu', 'keyboardShortcutEditMenu', 'E', 'desktopEditBtn', 'edit'),
  menuAction('openSettingsMenu', 'keyboardShortcutSettingsMenu', 'S', 'desktopSettingsBtn', 'settings', 'settings'),
  menuAction('openMoreMenu', 'keyboardShortcutMoreMenu', 'M', 'desktopMoreBtn', 'more'),
  commandAction('saveFile', 'keyboardShortcutSaveFile', 'Ctrl+S', 'save'),
  commandAction('newFile', 'keyboardShortcutNewFile', 'Ctrl+N', 'newFile'),
  commandAction('findInFile', 'keyboardShortcutFindInFile', 'Ctrl+F', 'findInFile'),
  commandAction('undo', 'keyboardShortcutUndo', 'Ctrl+Z', 'undo'),
  commandAction('redo', 'keyboardShortcutRedo', 'Ctrl+Shift+Z', 'redo'),
  commandAction('openLocalFile', 'keyboardShortcutOpenLocalFile', 'Ctrl+O', 'openLocalFile'),
  commandAction('toggleTheme', 'keyboardShortcutToggleTheme', 'Ctrl+Shift+L', 'toggleTheme'),
];

export const DEFAULT_KEYBOARD_SHORTCUTS: Readonly<Record<string, string>> = Object.fromEntries(
  SHORTCUT_ACTIONS.map((action) => [action.id, action.defaultValue]),
);

/**
 * Every action's shortcut from a stored map: no entry gives the default, a blank entry switches
 * the action off, and an entry that no longer reads as a shortcut falls back to the default.
 */
export function resolveShortcuts(stored: Readonly<Record<string, unknown>> | undefined): Record<string, string> {
  const map = stored ?? {};
  return Object.fromEntries(
    SHORTCUT_ACTIONS.map((action) => {
      if (!Object.prototype.hasOwnProperty.call(map, action.id)) return [action.id, action.defaultValue];
      const value = map[action.id];
      if (typeof value === 'string' && value.trim() === '') return [action.id, ''];
      return [action.id, normalizeShortcut(value) || action.defaultValue];
    }),
  );
}

/** The first action, in catalogue order, bound to the shortcut; switched-off actions never match. */
export function findShortcutAction(
  resolved: Readonly<Record<string, string>>,
  shortcut: string,
): ShortcutAction | undefined {
  if (!shortcut) return undefined;
  return SHORTCUT_ACTIONS.find((action) => resolved[action.id] === shortcut);
}

export type ShortcutCollection =
  | { ok: true; shortcuts: Record<string, string> }
  | { ok: false; problem: 'invalid' | 'conflict'; actionId: string; text: string };

/**
 * Validates the settings rows in row order. Blank switches an action off; a text that is no
 * shortcut is refused as invalid (with the typed text), one already taken by an earlier row as a
 * conflict (with the normalised text). Actions without a row keep their defaults.
 */
export function collectShortcuts(rows: readonly { actionId: string; value: string }[]): ShortcutCollection {
  const shortcuts: Record<string, string> = { ...DEFAULT_KEYBOARD_SHORTCUTS };
  const taken = new Set<string>();
  for (const { actionId, value } of rows) {
    if (!(actionId in DEFAULT_KEYBOARD_SHORTCUTS)) continue;
    if (value.trim() === '') {
      shortcuts[actionId] = '';
      continue;
    }
    const shortcut = normalizeShortcut(value);
    if (!shortcut) return { ok: false, problem: 'invalid', actionId, text: value };
    if (taken.has(shortcut)) return { ok: false, problem: 'conflict', actionId, text: shortcut };
    taken.add(shortcut);
    shortcuts[actionId] = shortcut;
  }
  return { ok: true, shortcuts };
}
