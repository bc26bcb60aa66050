import { describe, expect, it } from 'vitest';
import {
  collectShortcuts,
  DEFAULT_KEYBOARD_SHORTCUTS,
  findShortcutAction,
  resolveShortcuts,
  SHORTCUT_ACTIONS,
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

describe('shortcut catalogue', () => {
  it('lists the actions in matching order with their defaults', () => {
    expect(
      SHORTCUT_ACTIONS.map((action) => `${action.id}=${action.defaultValue}${action.allowInEditor ? '' : '!'}`).join(
        ' ',
      ),
    ).toBe(
      'openFileMenu=F! openLoginMenu=U! openInsertMenu=I! openAIAssistant=A! openEditMenu=E! openSettingsMenu=S! ' +
        'openMoreMenu=M! saveFile=Ctrl+S newFile=Ctrl+N findInFile=Ctrl+F undo=Ctrl+Z redo=Ctrl+Shift+Z ' +
        'openLocalFile=Ctrl+O toggleTheme=Ctrl+Shift+L',
    );
  });

  it('resolves a stored map: missing → default, blank → off, unreadable → default', () => {
    const resolved = resolveShortcuts({
      openFileMenu: '  ',
      undo: 'cmd+y',
      redo: 'ctrl+a+b',
      saveFile: 42,
      unknownAction: 'Ctrl+Q',
    });
    expect(resolved).toEqual({ ...DEFAULT_KEYBOARD_SHORTCUTS, openFileMenu: '', undo: 'Ctrl+Y' });
    expect(resolveShortcuts(undefined)).toEqual(DEFAULT_KEYBOARD_SHORTCUTS);
  });

  it('matches the first action in catalogue order and never a switched-off one', () => {
    const resolved = { ...DEFAULT_KEYBOARD_SHORTCUTS, openFileMenu: '', toggleTheme: 'Ctrl+S' };
    expect(findShortcutAction(resolved, 'Ctrl+S')?.id).toBe('saveFile');
    expect(findShortcutAction(resolved, 'F')).toBeUndefined();
    expect(findShortcutAction(resolved, '')).toBeUndefined();
    expect(findShortcutAction(resolved, 'E')?.id).toBe('openEditMenu');
  });
});

describe('collecting the settings rows', () => {
  const rows = (values: Record<string, string>) =>
    SHORTCUT_ACTIONS.map((action) => ({ actionId: action.id, value: values[action.id] ?? action.defaultValue }));

  it('stores typed shortcuts in their normalised form', () => {
    const result = collectShortcuts(rows({ redo: 'cmd+shift+y', openMoreMenu: '' }));
    expect(result).toEqual({
      ok: true,
      shortcuts: { ...DEFAULT_KEYBOARD_SHORTCUTS, redo: 'Ctrl+Shift+Y', openMoreMenu: '' },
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
    expect(collectShortcuts(rows(values))).toEqual({ ok: false, ...expected });
  });

  it('accepts several actions switched off and keeps defaults for actions without a row', () => {
    const result = collectShortcuts([
      { actionId: 'undo', value: ' ' },
      { actionId: 'redo', value: '' },
      { actionId: 'notAnAction', value: 'x+y+z' },
    ]);
    expect(result).toEqual({ ok: true, shortcuts: { ...DEFAULT_KEYBOARD_SHORTCUTS, undo: '', redo: '' } });
  });
});
