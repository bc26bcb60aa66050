// The user's preferences as one record, declared field by field: each field's value set, its
// default, the form control that edits it and whether a change needs a reload. Pure: the stored
// JSON goes in, a complete record comes out.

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

/** The control of the settings form that edits a field. */
export type FormRow =
  | { control: 'radios'; name: string }
  | { control: 'select'; id: string }
  /** `desktopOnly`: shown in the desktop program only; elsewhere a save keeps the stored value. */
  | { control: 'checkbox'; id: string; desktopOnly?: boolean };

export interface FieldDeclaration<T> {
  /** The stored value when it belongs to the field's set, else undefined. */
  accept(value: unknown): T | undefined;
  /** What a missing or unusable value becomes; undefined leaves the field absent until chosen. */
  initial: T | undefined;
  /** What the form shows, and a save takes, when neither the record nor the form has a value. */
  fallback: T;
  /** The form control, or null where the dialog draws the field itself (toolbar, shortcuts). */
  row: FormRow | null;
  /** The running page cannot follow a change: saving it reloads. */
  reload: boolean;
}

type Declarations = { [K in keyof UserSettings]-?: FieldDeclaration<NonNullable<UserSettings[K]>> };

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return !!value && typeof value === 'object' && !Array.isArray(value);
}

function choice<T extends string>(
  choices: readonly T[],
  fallback: T,
  row: FormRow,
  options: { absentUntilChosen?: boolean; reload?: boolean } = {},
): FieldDeclaration<T> {
  return {
    accept: (value) =>
      typeof value === 'string' && (choices as readonly string[]).includes(value) ? (value as T) : undefined,
    initial: options.absentUntilChosen ? undefined : fallback,
    fallback,
    row,
    reload: options.reload ?? false,
  };
}

function flag(fallback: boolean, row: FormRow, reload = false): FieldDeclaration<boolean> {
  return {
    accept: (value) => (typeof value === 'boolean' ? value : undefined),
    initial: fallback,
    fallback,
    row,
    reload,
  };
}

/**
 * Every field of the record. A new setting is one entry here; the settings form reads and
 * fills it through its row, and a save compares it to decide on a reload.
 */
export const SETTING_FIELDS: Declarations = {
  // A change of night mode reloads; the dialog decides that from the theme, not from this flag.
  themeMode: choice(THEME_MODES, 'system', { control: 'radios', name: 'themeMode' }),
  uiMode: choice(UI_MODES, 'auto', { control: 'radios', name: 'uiMode' }),
  fontSize: choice(FONT_SIZES, '16px', { control: 'select', id: 'fontSizeSelect' }),
  showOutline: flag(false, { control: 'checkbox', id: 'showOutlineCheckbox' }, true),
  enableDebugMode: flag(false, { control: 'checkbox', id: 'debugModeCheckbox' }),
  enableSlashCommand: flag(true, { control: 'checkbox', id: 'slashCommandEnabledCheckbox' }),
  slashCommandActivationKey: choice(SLASH_ACTIVATION_KEYS, 'Tab', {
    control: 'select',
    id: 'slashCommandActivationKeySelect',
  }),
  mdFileAssociationEnabled: flag(true, { control: 'checkbox', id: 'mdAssociationCheckbox', desktopOnly: true }),
  // A document's content reaches other sites only when the user allowed it; what is drawn
  // already keeps its renderer until the page draws it again.
  allowPlantUmlServer: flag(false, { control: 'checkbox', id: 'plantUmlServerCheckbox' }, true),
  allowMediaEmbeds: flag(false, { control: 'checkbox', id: 'mediaEmbedsCheckbox' }, true),
  defaultFileOpening: choice(FILE_OPENINGS, 'lastEdited', { control: 'radios', name: 'defaultFileOpening' }),
  toolbarButtons: {
    accept: (value) => (Array.isArray(value) ? value.filter((id): id is string => typeof id === 'string') : undefined),
    // Filled from the toolbar catalogue's defaults, which the record module does not import.
    initial: undefined,
    fallback: [],
    row: null,
    reload: false,
  },
  keyboardShortcuts: {
    accept: (value) =>
      isPlainObject(value)
        ? Object.fromEntries(
            Object.entries(value).filter((entry): entry is [string, string] => typeof entry[1] === 'string'),
          )
        : undefined,
    initial: {},
    fallback: {},
    row: null,
    reload: false,
  },
  storageLocation: choice(
    STORAGE_LOCATIONS,
    'cloud',
    { control: 'radios', name: 'storageLocation' },
    {
      absentUntilChosen: true,
    },
  ),
  defaultSorting: choice(
    SORTINGS,
    'modifiedTime',
    { control: 'radios', name: 'defaultSorting' },
    {
      absentUntilChosen: true,
    },
  ),
};

export type SettingKey = keyof UserSettings;

export const SETTING_KEYS = Object.keys(SETTING_FIELDS) as SettingKey[];

/**
 * A complete record from whatever was stored: a missing or damaged record, a partial one from
 * an older version, or values outside a field's set all give that field's default. Fields this
 * version does not know are kept for the version that wrote them.
 */
export function completeSettings(stored: unknown, defaultToolbarButtons: readonly string[]): UserSettings {
  const record: Record<string, unknown> = isPlainObject(stored) ? { ...stored } : {};
  for (const key of SETTING_KEYS) {
    const field: FieldDeclaration<unknown> = SETTING_FIELDS[key];
    const value = field.accept(record[key]) ?? field.initial;
    if (value === undefined) delete record[key];
    else record[key] = value;
  }
  record.toolbarButtons ??= [...defaultToolbarButtons];
  return record as unknown as UserSettings;
}

/** Whether going from `before` to `after` changes a field the running page cannot follow. */
export function needsReload(before: UserSettings, after: UserSettings): boolean {
  return SETTING_KEYS.some(
    (key) => SETTING_FIELDS[key].reload && JSON.stringify(before[key]) !== JSON.stringify(after[key]),
  );
}

/** Bottom-toolbar sizes the layout holds: fewer leave gaps, more crowd the 50px bar. */
export const TOOLBAR_BUTTON_LIMITS = { min: 5, max: 7 } as const;

export function isValidToolbarButtonCount(count: number): boolean {
  return count >= TOOLBAR_BUTTON_LIMITS.min && count <= TOOLBAR_BUTTON_LIMITS.max;
}
