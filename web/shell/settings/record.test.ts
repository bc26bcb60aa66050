import { describe, expect, it } from 'vitest';
import { completeSettings, isValidToolbarButtonCount } from './record';

const DEFAULT_BUTTONS = [
  'mobileInsertBtn',
  'mobileFormulaBtn',
  'mobileChartBtn',
  'mobileUndoBtn',
  'mobileRedoBtn',
  'mobileAIBtn',
];

describe('settings record', () => {
  it('fills every default on a first start', () => {
    expect(completeSettings(null, DEFAULT_BUTTONS)).toEqual({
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
    });
  });

  it('keeps the stored choices of a partial record from an older version', () => {
    const stored = {
      themeMode: 'dark',
      fontSize: '20px',
      enableSlashCommand: false,
      storageLocation: 'local',
      toolbarButtons: ['mobileUndoBtn'],
      futureField: 3,
    };
    const record = completeSettings(stored, DEFAULT_BUTTONS);
    expect(record).toMatchObject({
      themeMode: 'dark',
      fontSize: '20px',
      enableSlashCommand: false,
      storageLocation: 'local',
      toolbarButtons: ['mobileUndoBtn'],
      uiMode: 'auto',
    });
    expect((record as unknown as Record<string, unknown>).futureField).toBe(3);
    expect(record).not.toHaveProperty('defaultSorting');
  });

  it.each([
    ['a list instead of a record', [1, 2]],
    ['a text', 'dark'],
  ])('starts from the defaults for %s', (_label, stored) => {
    expect(completeSettings(stored, DEFAULT_BUTTONS).themeMode).toBe('system');
  });

  it('replaces values outside their set and keeps only usable list and map entries', () => {
    const record = completeSettings(
      {
        themeMode: 'sepia',
        uiMode: 42,
        fontSize: '15px',
        showOutline: 'yes',
        mdFileAssociationEnabled: 0,
        slashCommandActivationKey: 'Ctrl+Q',
        defaultFileOpening: '',
        storageLocation: 'moon',
        defaultSorting: 'alphabetical',
        toolbarButtons: ['mobileUndoBtn', 7, null],
        keyboardShortcuts: { undo: 'Ctrl+Y', redo: null },
      },
      DEFAULT_BUTTONS,
    );
    expect(record).toMatchObject({
      themeMode: 'system',
      uiMode: 'auto',
      fontSize: '16px',
      showOutline: false,
      mdFileAssociationEnabled: true,
      slashCommandActivationKey: 'Tab',
      defaultFileOpening: 'lastEdited',
      defaultSorting: 'alphabetical',
      toolbarButtons: ['mobileUndoBtn'],
      keyboardShortcuts: { undo: 'Ctrl+Y' },
    });
    expect(record).not.toHaveProperty('storageLocation');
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
