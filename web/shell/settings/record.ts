// The user's preferences as one record: every field, its value set and its default. Pure: the
// stored JSON goes in, a complete record comes out.

import { STORAGE_KEYS } from '../storageKeys';

export const THEME_MODES = ['light', 'dark', 'system'] as const;
export const UI_MODES = ['auto', 'mobile', 'desktop'] as const;
export const FONT_SIZES = ['12px', '14px', '16px', '18px', '20px'] as const;
export const SLASH_ACTIVATION_KEYS = ['Tab', 'Enter', 'Space', 'Ctrl+K', 'Ctrl+J', 'Alt+Space'] as const;
export const FILE_OPENINGS = ['lastEdited', 'firstFile', 'fileList'] as const;
export const STORAGE_LOCATIONS = ['cloud', 'local'] as const;
export const SORTINGS = ['modifiedTime', 'alphabetical', 'fileSize'] as const;
export const EDITOR_MODES = ['wysiwyg', 'ir', 'sv'] as const;

export type ThemeMode = (typeof THEME_MODES)[number];
export type UiMode = (typeof UI_MODES)[number];
export type FontSize = (typeof FONT_SIZES)[number];
export type SlashActivationKey = (typeof SLASH_ACTIVATION_KEYS)[number];
export type FileOpening = (typeof FILE_OPENINGS)[number];
export type StorageLocation = (typeof STORAGE_LOCATIONS)[number];
export type Sorting = (typeof SORTINGS)[number];
export type EditorMode = (typeof EDITOR_MODES)[number];

export interface UserSettings {
  themeMode: ThemeMode;
  uiMode: UiMode;
  fontSize: FontSize;
  showOutline: boolean;
  enableDebugMode: boolean;
  enableSlashCommand: boolean;
  slashCommandActivationKey: SlashActivationKey;
  mdFileAssociationEnabled: boolean;
  /** PlantUML blocks are drawn by the PlantUML server, which receives their text. */
  allowPlantUmlServer: boolean;
  /** Video and audio links become players loaded from their sites. */
  allowMediaEmbeds: boolean;
  defaultFileOpening: FileOpening;
  /** Bottom-toolbar button ids, in display order. */
  toolbarButtons: string[];
  /** Shortcut action id → shortcut text; the empty text switches the action off. */
  keyboardShortcuts: Record<string, string>;
  /** Absent until the user chooses; readers take absence as "cloud". */
  storageLocation?: StorageLocation;
  /** Absent until the user chooses; readers take absence as "modifiedTime". */
  defaultSorting?: Sorting;
}

export const SETTINGS_STORAGE_KEY = STORAGE_KEYS.settings;

function oneOf<T extends string>(choices: readonly T[], value: unknown): value is T {
  return typeof value === 'string' && (choices as readonly string[]).includes(value);
}

function pick<T extends string>(choices: readonly T[], value: unknown, fallback: T): T {
  return oneOf(choices, value) ? value : fallback;
}

function flag(value: unknown, fallback: boolean): boolean {
  return typeof value === 'boolean' ? value : fallback;
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return !!value && typeof value === 'object' && !Array.isArray(value);
}

/**
 * A complete record from whatever was stored: a missing or damaged record, a partial one from
 * an older version, or values outside a field's set all give that field's default. Fields this
 * version does not know are kept for the version that wrote them.
 */
export function completeSettings(stored: unknown, defaultToolbarButtons: readonly string[]): UserSettings {
  const source = isPlainObject(stored) ? stored : {};
  const shortcuts = isPlainObject(source.keyboardShortcuts) ? source.keyboardShortcuts : {};
  const record: UserSettings = {
    ...source,
    themeMode: pick(THEME_MODES, source.themeMode, 'system'),
    uiMode: pick(UI_MODES, source.uiMode, 'auto'),
    fontSize: pick(FONT_SIZES, source.fontSize, '16px'),
    showOutline: flag(source.showOutline, false),
    enableDebugMode: flag(source.enableDebugMode, false),
    enableSlashCommand: flag(source.enableSlashCommand, true),
    slashCommandActivationKey: pick(SLASH_ACTIVATION_KEYS, source.slashCommandActivationKey, 'Tab'),
    mdFileAssociationEnabled: flag(source.mdFileAssociationEnabled, true),
    // A document's content reaches other sites only when the user allowed it.
    allowPlantUmlServer: flag(source.allowPlantUmlServer, false),
    allowMediaEmbeds: flag(source.allowMediaEmbeds, false),
    defaultFileOpening: pick(FILE_OPENINGS, source.defaultFileOpening, 'lastEdited'),
    toolbarButtons: Array.isArray(source.toolbarButtons)
      ? source.toolbarButtons.filter((id): id is string => typeof id === 'string')
      : [...defaultToolbarButtons],
    keyboardShortcuts: Object.fromEntries(
      Object.entries(shortcuts).filter((entry): entry is [string, string] => typeof entry[1] === 'string'),
    ),
  };
  if (!oneOf(STORAGE_LOCATIONS, source.storageLocation)) delete record.storageLocation;
  if (!oneOf(SORTINGS, source.defaultSorting)) delete record.defaultSorting;
  return record;
}

/** Bottom-toolbar sizes the layout holds: fewer leave gaps, more crowd the 50px bar. */
export const TOOLBAR_BUTTON_LIMITS = { min: 5, max: 7 } as const;

export function isValidToolbarButtonCount(count: number): boolean {
  return count >= TOOLBAR_BUTTON_LIMITS.min && count <= TOOLBAR_BUTTON_LIMITS.max;
}
