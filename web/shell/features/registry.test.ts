import { describe, expect, it } from 'vitest';
import { shortcutActions } from '../shortcuts/catalogue';
import {
  defaultToolbarButtons,
  editEntries,
  menuBarButtons,
  overflowEntries,
  pageControls,
  toolbarButtons,
} from '../menus/toolbarCatalogue';
import { defineFeature, type CommandDeclaration, type FeatureDeclaration } from './declaration';
import { createRegistry } from './registry';

const run = () => undefined;

const editing = defineFeature({
  name: 'editing',
  commands: [
    {
      id: 'undo',
      textKey: 'undo',
      icon: 'fas fa-undo',
      run,
      toolbar: { id: 'undoBtn', order: 110, shownByDefault: true },
      editMenu: { id: 'editUndoBtn', order: 20 },
      shortcut: { id: 'undo', textKey: 'keyboardShortcutUndo', defaultValue: 'Ctrl+Z', order: 110 },
    },
    {
      id: 'about',
      textKey: 'about',
      icon: 'fas fa-info-circle',
      run,
      overflow: { mobileId: 'aboutBtn', desktopId: 'desktopAboutBtn', order: 110 },
    },
  ],
});

// One declaration, every placement: it must show up in each list, ranked among the others.
const formula = defineFeature({
  name: 'formulaPicker',
  operations: ['showFormulaPicker'],
  commands: [
    {
      id: 'formula',
      textKey: 'formula',
      icon: 'fas fa-superscript',
      run,
      toolbar: { id: 'formulaBtn', order: 80, shownByDefault: true },
      overflow: { mobileId: 'mobileFormulaEntry', desktopId: 'desktopFormulaEntry', order: 5, textKey: 'insert' },
      editMenu: { id: 'editFormulaBtn', order: 30 },
      menuBar: { id: 'formulaMenuBtn', order: 10, textKey: 'formula' },
      controls: ['topFormulaBtn'],
      shortcut: { id: 'openFormula', textKey: 'keyboardShortcutFindInFile', defaultValue: 'Ctrl+M', order: 10 },
      slashActions: ['showFormulaPicker'],
    },
  ],
});

describe('the feature registry', () => {
  it('shows a command declared once in the toolbar, the menus, the shortcut settings and the slash panel', () => {
    const registry = createRegistry([editing, formula]);
    const { commands } = registry;
    expect(toolbarButtons(commands).map((button) => [button.id, button.command, button.icon])).toEqual([
      ['formulaBtn', 'formula', 'fas fa-superscript'],
      ['undoBtn', 'undo', 'fas fa-undo'],
    ]);
    expect(defaultToolbarButtons(commands)).toEqual(['formulaBtn', 'undoBtn']);
    expect(overflowEntries(commands).map((entry) => [entry.mobileId, entry.desktopId, entry.textKey])).toEqual([
      ['mobileFormulaEntry', 'desktopFormulaEntry', 'insert'],
      ['aboutBtn', 'desktopAboutBtn', 'about'],
    ]);
    expect(editEntries(commands).map((entry) => entry.id)).toEqual(['editUndoBtn', 'editFormulaBtn']);
    expect(menuBarButtons(commands)).toEqual([{ id: 'formulaMenuBtn', command: 'formula', opensMenu: false }]);
    expect(pageControls(commands)).toEqual([{ id: 'topFormulaBtn', command: 'formula' }]);
    expect(shortcutActions(commands).map((action) => [action.id, action.command, action.toolbarButtonId])).toEqual([
      ['openFormula', 'formula', 'formulaMenuBtn'],
      ['undo', 'undo', undefined],
    ]);
    expect(registry.commandForSlashAction('showFormulaPicker')?.id).toBe('formula');
    expect(registry.featureOf('showFormulaPicker')).toBe(formula);
    expect(registry.featureOf('showChartPicker')).toBeUndefined();
  });

  const withCommand = (name: string, command: Partial<CommandDeclaration>): FeatureDeclaration => ({
    name,
    commands: [{ id: `${name}Command`, textKey: 'save', icon: 'fas fa-save', run, ...command }],
  });

  it.each<[string, FeatureDeclaration, RegExp]>([
    ['a command id', withCommand('other', { id: 'undo' }), /command "undo" is declared by the feature editing/],
    [
      'an element id',
      withCommand('other', { overflow: { mobileId: 'm', desktopId: 'undoBtn', order: 1 } }),
      /element "undoBtn"/,
    ],
    [
      'a shortcut id',
      withCommand('other', { shortcut: { id: 'undo', textKey: 'undo', defaultValue: 'Ctrl+U', order: 1 } }),
      /shortcut "undo"/,
    ],
    ['a slash action', withCommand('other', { slashActions: ['showFormulaPicker'] }), /slash action/],
    [
      'an operation',
      { name: 'other', operations: ['showFormulaPicker'], commands: [] },
      /operation "showFormulaPicker" is declared by the feature formulaPicker and by the feature other/,
    ],
    ['a feature name', { name: 'editing', commands: [] }, /Two features are named "editing"/],
  ])('refuses %s claimed twice, naming both', (_what, clash, message) => {
    expect(() => createRegistry([editing, formula, clash])).toThrow(message);
  });
});
