// The shortcut catalogue in matching order (the first action whose shortcut equals the pressed
// one wins), as the features' commands declare it, and the resolution of a stored map into a
// complete one. The functions taking `actions` are pure; the page's own catalogue follows.

import type { CommandId } from '../features/commandId';
import type { CommandDeclaration } from '../features/declaration';
import { pageCommands } from '../features/installed';
import { placed } from '../features/registry';
import type { DictionaryKey } from '../i18n';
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
  command: CommandId;
}

/** A shortcut of a menu-bar command presses its button and stays a letter in the editor. */
export function shortcutActions(commands: readonly CommandDeclaration[]): ShortcutAction[] {
  return placed(commands, (command) => command.shortcut).map(({ command, placement }) => ({
    id: placement.id,
    textKey: placement.textKey,
    defaultValue: placement.defaultValue,
    allowInEditor: !command.menuBar,
    ...(command.menuBar && { toolbarButtonId: command.menuBar.id, toolbarTextKey: command.menuBar.textKey }),
    command: command.id,
  }));
}

export function defaultShortcuts(actions: readonly ShortcutAction[]): Record<string, string> {
  return Object.fromEntries(actions.map((action) => [action.id, action.defaultValue]));
}

/**
 * Every action's shortcut from a stored map: no entry gives the default, a blank entry switches
 * the action off, and an entry that no longer reads as a shortcut falls back to the default.
 */
export function resolveShortcutMap(
  actions: readonly ShortcutAction[],
  stored: Readonly<Record<string, unknown>> | undefined,
): Record<string, string> {
  const map = stored ?? {};
  return Object.fromEntries(
    actions.map((action) => {
      if (!Object.prototype.hasOwnProperty.call(map, action.id)) return [action.id, action.defaultValue];
      const value = map[action.id];
      if (typeof value === 'string' && value.trim() === '') return [action.id, ''];
      return [action.id, normalizeShortcut(value) || action.defaultValue];
    }),
  );
}

/** The first action, in catalogue order, bound to the shortcut; switched-off actions never match. */
export function findShortcutAction(
  actions: readonly ShortcutAction[],
  resolved: Readonly<Record<string, string>>,
  shortcut: string,
): ShortcutAction | undefined {
  if (!shortcut) return undefined;
  return actions.find((action) => resolved[action.id] === shortcut);
}

export type ShortcutCollection =
  | { ok: true; shortcuts: Record<string, string> }
  | { ok: false; problem: 'invalid' | 'conflict'; actionId: string; text: string };

/**
 * Validates the settings rows in row order. Blank switches an action off; a text that is no
 * shortcut is refused as invalid (with the typed text), one already taken by an earlier row as a
 * conflict (with the normalised text). Actions without a row keep their defaults.
 */
export function collectShortcuts(
  actions: readonly ShortcutAction[],
  rows: readonly { actionId: string; value: string }[],
): ShortcutCollection {
  const defaults = defaultShortcuts(actions);
  const shortcuts: Record<string, string> = { ...defaults };
  const taken = new Set<string>();
  for (const { actionId, value } of rows) {
    if (!(actionId in defaults)) continue;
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

/** The page's catalogue, from the installed features. */
export function pageShortcutActions(): ShortcutAction[] {
  return shortcutActions(pageCommands());
}

/** Each of the page's actions mapped to its default, for the settings record and window. */
export function defaultKeyboardShortcuts(): Record<string, string> {
  return defaultShortcuts(pageShortcutActions());
}

/** The page's complete map from a stored one. */
export function resolveShortcuts(stored: Readonly<Record<string, unknown>> | undefined): Record<string, string> {
  return resolveShortcutMap(pageShortcutActions(), stored);
}
