import { describe, expect, it } from 'vitest';
import type { CommandDeclaration } from '../features/declaration';
import {
  collectShortcuts,
  defaultShortcuts,
  findShortcutAction,
  resolveShortcutMap,
  shortcutActions,
} from './catalogue';
import { normalizeShortcut, shortcutOfKeyPress } from './shortcutText';

describe('shortcut text', () => {
  it.each([
    ['cmd+shift+z', 'Ctrl+Shift+Z'],
    ['Shift + Control + z', 'Ctrl+Shift+Z'],
    ['option+win+k', 'Ctrl+Alt+K'],
    ['CmdOrCtrl+Alt+Shift+f12', 'Ctrl+Alt+Shift+F12'],
    ['ctrl+space', 'Ctrl+Space'],
    ['alt+spacebar', 'Alt+Space'],
    ['esc', 'Escape'],
    ['ctrl+return', 'Ctrl+Enter'],
    ['meta+up', 'Ctrl+ArrowUp'],
    ['del', 'Delete'],
    ['ctrl+comma', 'Ctrl+,'],
    ['ctrl+dot', 'Ctrl+.'],
    ['ctrl+/', 'Ctrl+/'],
    ['ctrl+\\', 'Ctrl+\\'],
    ['pageup', 'Pageup'],
    ['f', 'F'],
    ['ctrl+ctrl+k', 'Ctrl+K'],
    ['ctrl+a+b', ''],
    ['ctrl+shift', ''],
    ['+', ''],
    ['   ', ''],
    ['', ''],
  ])('%j reads as %j', (typed, expected) => {
    expect(normalizeShortcut(typed)).toBe(expected);
  });

  it('refuses what is not text', () => {
    expect([null, undefined, 5, {}].map(normalizeShortcut)).toEqual(['', '', '', '']);
  });

  const press = (
    key: string,
    modifiers: Partial<Record<'ctrlKey' | 'metaKey' | 'altKey' | 'shiftKey', boolean>> = {},
  ) => shortcutOfKeyPress({ key, ctrlKey: false, metaKey: false, altKey: false, shiftKey: false, ...modifiers });

  it('reads key presses in the same form', () => {
    expect([
      press('z', { ctrlKey: true, shiftKey: true }),
      press('Z', { metaKey: true, shiftKey: true }),
      press(' ', { ctrlKey: true }),
      press('f'),
      press('F5'),
      press('ArrowLeft', { altKey: true }),
      press('PageUp'),
    ]).toEqual(['Ctrl+Shift+Z', 'Ctrl+Shift+Z', 'Ctrl+Space', 'F', 'F5', 'Alt+ArrowLeft', 'Pageup']);
  });

  it('gives no shortcut for lone modifiers, dead keys and composition', () => {
    expect(
      ['Control', 'Shift', 'ALT', 'Meta', 'Dead', 'Process', 'Unidentified', ''].map((key) =>
        press(key, { ctrlKey: true }),
      ),
    ).toEqual(['', '', '', '', '', '', '', '']);
  });
});

// A small catalogue in the page's shape: two menu-bar actions first, then commands.
function command(id: string, shortcut: string, order: number, menuBar = false): CommandDeclaration {
  return {
    id,
    textKey: 'save',
    icon: 'fas fa-save',
    run: () => undefined,
    shortcut: { id, textKey: 'keyboardShortcutSaveFile', defaultValue: shortcut, order },
    ...(menuBar && { menuBar: { id: `${id}Btn`, order, textKey: 'edit' as const } }),
  };
}
const ACTIONS = shortcutActions([
  command('saveFile', 'Ctrl+S', 80),
  command('openEditMenu', 'E', 50, true),
  command('openFileMenu', 'F', 10, true),
  command('newFile', 'Ctrl+N', 90),
  command('findInFile', 'Ctrl+F', 100),
  command('undo', 'Ctrl+Z', 110),
  command('redo', 'Ctrl+Shift+Z', 120),
  command('toggleTheme', 'Ctrl+Shift+L', 140),
]);
const DEFAULTS = defaultShortcuts(ACTIONS);

describe('shortcut catalogue', () => {
  it('orders actions by rank; a menu-bar action presses its button and stays a letter in the editor', () => {
    expect(ACTIONS.map((action) => `${action.id}${action.allowInEditor ? '' : '!'}`)).toEqual([
      'openFileMenu!',
      'openEditMenu!',
      'saveFile',
      'newFile',
      'findInFile',
      'undo',
      'redo',
      'toggleTheme',
    ]);
    expect(ACTIONS[0]).toMatchObject({
      toolbarButtonId: 'openFileMenuBtn',
      toolbarTextKey: 'edit',
      command: 'openFileMenu',
    });
  });

  it('resolves a stored map: missing → default, blank → off, unreadable → default', () => {
    const resolved = resolveShortcutMap(ACTIONS, {
      openFileMenu: '  ',
      undo: 'cmd+y',
      redo: 'ctrl+a+b',
      saveFile: 42,
      unknownAction: 'Ctrl+Q',
    });
    expect(resolved).toEqual({ ...DEFAULTS, openFileMenu: '', undo: 'Ctrl+Y' });
    expect(resolveShortcutMap(ACTIONS, undefined)).toEqual(DEFAULTS);
  });

  it('matches the first action in catalogue order and never a switched-off one', () => {
    const resolved = { ...DEFAULTS, openFileMenu: '', toggleTheme: 'Ctrl+S' };
    expect(findShortcutAction(ACTIONS, resolved, 'Ctrl+S')?.id).toBe('saveFile');
    expect(findShortcutAction(ACTIONS, resolved, 'F')).toBeUndefined();
    expect(findShortcutAction(ACTIONS, resolved, '')).toBeUndefined();
    expect(findShortcutAction(ACTIONS, resolved, 'E')?.id).toBe('openEditMenu');
  });
});

describe('collecting the settings rows', () => {
  const rows = (values: Record<string, string>) =>
    ACTIONS.map((action) => ({ actionId: action.id, value: values[action.id] ?? action.defaultValue }));

  it('stores typed shortcuts in their normalised form', () => {
    const result = collectShortcuts(ACTIONS, rows({ redo: 'cmd+shift+y', openEditMenu: '' }));
    expect(result).toEqual({
      ok: true,
      shortcuts: { ...DEFAULTS, redo: 'Ctrl+Shift+Y', openEditMenu: '' },
    });
  });

  it.each([
    [{ undo: 'Ctrl+A+B' }, { problem: 'invalid', actionId: 'undo', text: 'Ctrl+A+B' }],
    [
      { newFile: 'ctrl+k', findInFile: 'Control+K' },
      { problem: 'conflict', actionId: 'findInFile', text: 'Ctrl+K' },
    ],
    [{ openEditMenu: 'f' }, { problem: 'conflict', actionId: 'openEditMenu', text: 'F' }],
  ])('refuses %j', (values, expected) => {
    expect(collectShortcuts(ACTIONS, rows(values))).toEqual({ ok: false, ...expected });
  });

  it('accepts several actions switched off and keeps defaults for actions without a row', () => {
    const result = collectShortcuts(ACTIONS, [
      { actionId: 'undo', value: ' ' },
      { actionId: 'redo', value: '' },
      { actionId: 'notAnAction', value: 'x+y+z' },
    ]);
    expect(result).toEqual({ ok: true, shortcuts: { ...DEFAULTS, undo: '', redo: '' } });
  });
});
