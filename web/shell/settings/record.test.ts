import { describe, expect, it } from 'vitest';
import { completeSettings, isValidToolbarButtonCount, needsReload, type UserSettings } from './record';
import { applySettingsChange } from './state';

const DEFAULT_BUTTONS = [
  'mobileInsertBtn',
  'mobileFormulaBtn',
  'mobileChartBtn',
  'mobileUndoBtn',
  'mobileRedoBtn',
  'mobileAIBtn',
];

const DEFAULTS: UserSettings = {
  themeMode: 'system',
  uiMode: 'auto',
  fontSize: '16px',
  showOutline: false,
  enableDebugMode: false,
  enableSlashCommand: true,
  slashCommandActivationKey: 'Tab',
  mdFileAssociationEnabled: true,
  allowPlantUmlServer: false,
  allowMediaEmbeds: false,
  defaultFileOpening: 'lastEdited',
  toolbarButtons: DEFAULT_BUTTONS,
  keyboardShortcuts: {},
};

describe('settings record migration', () => {
  // Each row: what an earlier version (or a damaged store) left, and the whole record this
  // version starts with. Nothing the user chose is lost; unknown fields stay as they were.
  it.each<[string, unknown, object]>([
    ['nothing stored (first start)', null, DEFAULTS],
    ['a list instead of a record', [1, 2], DEFAULTS],
    ['a text instead of a record', 'dark', DEFAULTS],
    [
      'a partial record of an older version',
      { themeMode: 'dark', fontSize: '20px', enableSlashCommand: false, storageLocation: 'local' },
      { ...DEFAULTS, themeMode: 'dark', fontSize: '20px', enableSlashCommand: false, storageLocation: 'local' },
    ],
    [
      'fields this version does not know',
      { futureField: 3, nested: { kept: ['as', 'is'] }, uiMode: 'mobile' },
      { ...DEFAULTS, futureField: 3, nested: { kept: ['as', 'is'] }, uiMode: 'mobile' },
    ],
    [
      'wrongly typed and out-of-set values',
      {
        themeMode: 'sepia',
        uiMode: 42,
        fontSize: '15px',
        showOutline: 'yes',
        mdFileAssociationEnabled: 0,
        slashCommandActivationKey: 'Ctrl+Q',
        defaultFileOpening: '',
        allowMediaEmbeds: null,
        storageLocation: 'moon',
        defaultSorting: 7,
        toolbarButtons: 'mobileUndoBtn',
        keyboardShortcuts: ['Ctrl+Y'],
      },
      DEFAULTS,
    ],
    [
      'lists and maps with some unusable entries',
      { toolbarButtons: ['mobileUndoBtn', 7, null], keyboardShortcuts: { undo: 'Ctrl+Y', redo: null, off: '' } },
      { ...DEFAULTS, toolbarButtons: ['mobileUndoBtn'], keyboardShortcuts: { undo: 'Ctrl+Y', off: '' } },
    ],
    [
      'every choice made, with the fields absent until chosen',
      { ...DEFAULTS, showOutline: true, toolbarButtons: [], defaultSorting: 'fileSize', storageLocation: 'cloud' },
      { ...DEFAULTS, showOutline: true, toolbarButtons: [], defaultSorting: 'fileSize', storageLocation: 'cloud' },
    ],
  ])('%s', (_label, stored, expected) => {
    const before = JSON.stringify(stored);
    expect(completeSettings(stored, DEFAULT_BUTTONS)).toStrictEqual(expected);
    expect(JSON.stringify(stored)).toBe(before);
  });
});

describe('settings changes', () => {
  const current = Object.freeze(completeSettings({ futureField: 1 }, DEFAULT_BUTTONS));

  it('sets one field and keeps the rest, unknown fields included', () => {
    const next = applySettingsChange(current, { type: 'set', field: 'mdFileAssociationEnabled', value: false });
    expect(next).toStrictEqual({ ...current, mdFileAssociationEnabled: false });
    expect(current.mdFileAssociationEnabled).toBe(true);
  });

  it('answers the same value for a change that alters nothing or a value outside the field', () => {
    const mobile = applySettingsChange(current, { type: 'set', field: 'uiMode', value: 'mobile' });
    expect(applySettingsChange(mobile, { type: 'set', field: 'uiMode', value: 'mobile' })).toBe(mobile);
    const outside = { type: 'set', field: 'uiMode', value: 'tablet' } as unknown as Parameters<
      typeof applySettingsChange
    >[1];
    expect(applySettingsChange(mobile, outside)).toBe(mobile);
  });

  it.each<[string, Partial<UserSettings>, boolean]>([
    ['the font size', { fontSize: '20px' }, false],
    ['the toolbar', { toolbarButtons: ['mobileUndoBtn'] }, false],
    ['the outline', { showOutline: true }, true],
    ['the media players', { allowMediaEmbeds: true }, true],
  ])('a change of %s reloads: %s', (_label, change, reload) => {
    expect(needsReload(current, { ...current, ...change })).toBe(reload);
  });

  it.each([
    [4, false],
    [5, true],
    [7, true],
    [8, false],
  ])('a bottom toolbar of %i buttons is allowed: %s', (count, allowed) => {
    expect(isValidToolbarButtonCount(count)).toBe(allowed);
  });
});
