// The bottom-toolbar buttons (in the order of the settings checkboxes), the default selection,
// and the entries of the menu bar and the overflow menus. Data only.

import type { DictionaryKey } from '../i18n';
import type { CommandId } from './commands';

export interface ToolbarButton {
  /** Also the rendered button's element id. */
  id: string;
  icon: string;
  textKey: DictionaryKey;
  command: CommandId;
  /** Offered only after the unlock gesture of the settings dialog. */
  isEasterEgg: boolean;
}

function button(
  id: string,
  icon: string,
  textKey: DictionaryKey,
  command: CommandId,
  isEasterEgg = false,
): ToolbarButton {
  return { id, icon, textKey, command, isEasterEgg };
}

export const TOOLBAR_BUTTONS: readonly ToolbarButton[] = [
  button('mobileInsertBtn', 'fas fa-plus', 'insert', 'insert'),
  button('mobileBottomSaveBtn', 'fas fa-save', 'save', 'save'),
  button('mobileBottomSettingsBtn', 'fas fa-cog', 'settings', 'settings'),
  button('mobileBottomImportBtn', 'fas fa-file-import', 'import', 'import'),
  button('mobileBottomExportBtn', 'fas fa-file-export', 'export', 'export'),
  button('mobileBottomShareBtn', 'fas fa-share-alt', 'share', 'share'),
  button('mobileBottomFileListBtn', 'fas fa-folder-open', 'fileListTitle', 'fileList'),
  button('mobileFormulaBtn', 'fas fa-superscript', 'formula', 'formula'),
  button('mobileChartBtn', 'fas fa-chart-bar', 'chart', 'chart'),
  button('mobileUncertaintyBtn', 'fas fa-calculator', 'uncertainty', 'uncertainty', true),
  button('mobileUndoBtn', 'fas fa-undo', 'undo', 'undo'),
  button('mobileRedoBtn', 'fas fa-redo', 'redo', 'redo'),
  button('mobileAIBtn', 'fas fa-robot', 'aiAssistant', 'aiAssistant'),
];

export const DEFAULT_TOOLBAR_BUTTONS: readonly string[] = [
  'mobileInsertBtn',
  'mobileFormulaBtn',
  'mobileChartBtn',
  'mobileUndoBtn',
  'mobileRedoBtn',
  'mobileAIBtn',
];

/** The buttons a user can choose: the uncertainty button only once unlocked. */
export function availableToolbarButtons(unlocked: boolean): ToolbarButton[] {
  return TOOLBAR_BUTTONS.filter((entry) => unlocked || !entry.isEasterEgg);
}

/** The buttons to show for a stored list, in its order; unknown and unavailable ids are skipped. */
export function toolbarButtonsToShow(ids: readonly string[], unlocked: boolean): ToolbarButton[] {
  const available = availableToolbarButtons(unlocked);
  return ids.flatMap((id) => available.filter((entry) => entry.id === id));
}

export interface MenuEntry {
  textKey: DictionaryKey;
  icon: string;
  command: CommandId;
}

/** The overflow entries, the same in the mobile menu and the menu bar's More dropdown. */
export interface OverflowEntry extends MenuEntry {
  mobileId: string;
  desktopId: string;
}

function overflow(
  textKey: DictionaryKey,
  mobileId: string,
  desktopId: string,
  icon: string,
  command: CommandId,
): OverflowEntry {
  return { textKey, mobileId, desktopId, icon, command };
}

export const OVERFLOW_ENTRIES: readonly OverflowEntry[] = [
  overflow('share', 'mobileShareBtn', 'desktopShareBtn', 'fas fa-share-alt', 'share'),
  overflow('myFiles', 'mobileFileManagerBtn', 'desktopFileManagerBtn', 'fas fa-folder', 'myFiles'),
  overflow('fileDiff', 'mobileFileDiffBtn', 'desktopFileDiffBtn', 'fas fa-code-branch', 'fileDiff'),
  overflow('findInFile', 'mobileFindBtn', 'desktopFindBtn', 'fas fa-search', 'findInFile'),
  overflow('cloudPrint', 'mobilePrintBtn', 'desktopPrintBtn', 'fas fa-print', 'cloudPrint'),
  overflow(
    'presentationMode',
    'mobilePresentationBtn',
    'desktopPresentationBtn',
    'fas fa-chalkboard-teacher',
    'presentation',
  ),
  overflow('openLocalFile', 'mobileOpenLocalFileBtn', 'desktopOpenLocalFileBtn', 'fas fa-folder-open', 'openLocalFile'),
  overflow('import', 'mobileImportBtn', 'desktopImportBtn', 'fas fa-file-import', 'import'),
  overflow('export', 'mobileExportBtn', 'desktopExportBtn', 'fas fa-file-export', 'export'),
  overflow('clear', 'mobileClearBtn', 'desktopClearBtn', 'fas fa-trash-alt', 'clear'),
  overflow('about', 'aboutBtn', 'desktopAboutBtn', 'fas fa-info-circle', 'about'),
];

/** The Edit dropdown of the menu bar. */
export const EDIT_ENTRIES: readonly (MenuEntry & { id: string })[] = [
  { id: 'desktopEditSaveBtn', textKey: 'save', icon: 'fas fa-save', command: 'save' },
  { id: 'desktopEditUndoBtn', textKey: 'undo', icon: 'fas fa-undo', command: 'undo' },
  { id: 'desktopEditRedoBtn', textKey: 'redo', icon: 'fas fa-redo', command: 'redo' },
];

export type DropdownKind = 'edit' | 'more';

/** The menu bar, left to right: a button runs a command or opens a dropdown. */
export const MENU_BAR: readonly ({ id: string; command: CommandId } | { id: string; dropdown: DropdownKind })[] = [
  { id: 'desktopFileBtn', command: 'fileList' },
  { id: 'desktopLoginBtn', command: 'login' },
  { id: 'desktopInsertBtn', command: 'insert' },
  { id: 'desktopAIBtn', command: 'aiAssistant' },
  { id: 'desktopEditBtn', dropdown: 'edit' },
  { id: 'desktopSettingsBtn', command: 'settings' },
  { id: 'desktopMoreBtn', dropdown: 'more' },
];
