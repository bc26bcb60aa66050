// The commands of the shell's own parts, which are always present: editing, saving, settings,
// night mode, the file list, the menu bar's dropdowns and the about dialog.

import { defineFeature } from '../features/declaration';
import { showSettingsDialog } from '../settings/dialog/settingsDialog';
import { toggleFileListSidebar } from '../startup/screenModes';
import { toggleNightMode } from '../theme/nightMode';
import { showAboutDialog } from './aboutDialog';
import { toggleDesktopDropdown } from './dropdowns';
import { clearContent, editorRedo, editorUndo, openInsertChoices, saveWithMessage } from './editorCommands';

export const shellFeature = defineFeature({
  name: 'shell',
  commands: [
    {
      id: 'fileList',
      textKey: 'fileListTitle',
      icon: 'fas fa-folder-open',
      run: toggleFileListSidebar,
      toolbar: { id: 'mobileBottomFileListBtn', order: 70 },
      menuBar: { id: 'desktopFileBtn', order: 10, textKey: 'fileMenu' },
      controls: ['mobileFileBtn'],
      shortcut: { id: 'openFileMenu', textKey: 'keyboardShortcutFileMenu', defaultValue: 'F', order: 10 },
      slashActions: ['openFileList'],
    },
    {
      id: 'insert',
      textKey: 'insert',
      icon: 'fas fa-plus',
      run: openInsertChoices,
      toolbar: { id: 'mobileInsertBtn', order: 10, shownByDefault: true },
      menuBar: { id: 'desktopInsertBtn', order: 30, textKey: 'insert' },
      shortcut: { id: 'openInsertMenu', textKey: 'keyboardShortcutInsertMenu', defaultValue: 'I', order: 30 },
      slashActions: ['showInsertPicker'],
    },
    {
      id: 'save',
      textKey: 'save',
      icon: 'fas fa-save',
      run: saveWithMessage,
      toolbar: { id: 'mobileBottomSaveBtn', order: 20 },
      editMenu: { id: 'desktopEditSaveBtn', order: 10 },
      controls: ['saveFileBtn'],
      shortcut: { id: 'saveFile', textKey: 'keyboardShortcutSaveFile', defaultValue: 'Ctrl+S', order: 80 },
    },
    {
      id: 'undo',
      textKey: 'undo',
      icon: 'fas fa-undo',
      run: editorUndo,
      toolbar: { id: 'mobileUndoBtn', order: 110, shownByDefault: true },
      editMenu: { id: 'desktopEditUndoBtn', order: 20 },
      shortcut: { id: 'undo', textKey: 'keyboardShortcutUndo', defaultValue: 'Ctrl+Z', order: 110 },
      slashActions: ['undo'],
    },
    {
      id: 'redo',
      textKey: 'redo',
      icon: 'fas fa-redo',
      run: editorRedo,
      toolbar: { id: 'mobileRedoBtn', order: 120, shownByDefault: true },
      editMenu: { id: 'desktopEditRedoBtn', order: 30 },
      shortcut: { id: 'redo', textKey: 'keyboardShortcutRedo', defaultValue: 'Ctrl+Shift+Z', order: 120 },
      slashActions: ['redo'],
    },
    {
      id: 'openEditMenu',
      textKey: 'edit',
      icon: 'fas fa-edit',
      run: () => toggleDesktopDropdown('edit'),
      menuBar: { id: 'desktopEditBtn', order: 50, textKey: 'edit', opensMenu: true },
      shortcut: { id: 'openEditMenu', textKey: 'keyboardShortcutEditMenu', defaultValue: 'E', order: 50 },
    },
    {
      id: 'settings',
      textKey: 'settings',
      icon: 'fas fa-cog',
      run: showSettingsDialog,
      toolbar: { id: 'mobileBottomSettingsBtn', order: 30 },
      menuBar: { id: 'desktopSettingsBtn', order: 60, textKey: 'settings' },
      controls: ['mobileSettingsBtn'],
      shortcut: { id: 'openSettingsMenu', textKey: 'keyboardShortcutSettingsMenu', defaultValue: 'S', order: 60 },
      slashActions: [
        'openSettings',
        'themeMode',
        'changeEditorMode',
        'changeUiMode',
        'changeFontSize',
        'toggleOutline',
        'changeStorageLocation',
        'toggleMdAssociation',
        'configureToolbarButtons',
        'toggleWasmTextEngine',
      ],
    },
    {
      id: 'openMoreMenu',
      textKey: 'more',
      icon: 'fas fa-ellipsis-h',
      run: () => toggleDesktopDropdown('more'),
      menuBar: { id: 'desktopMoreBtn', order: 70, textKey: 'more', opensMenu: true },
      shortcut: { id: 'openMoreMenu', textKey: 'keyboardShortcutMoreMenu', defaultValue: 'M', order: 70 },
    },
    {
      id: 'toggleTheme',
      textKey: 'keyboardShortcutToggleTheme',
      icon: 'fas fa-moon',
      run: toggleNightMode,
      controls: ['modeToggle'],
      shortcut: {
        id: 'toggleTheme',
        textKey: 'keyboardShortcutToggleTheme',
        defaultValue: 'Ctrl+Shift+L',
        order: 140,
      },
    },
    {
      id: 'clear',
      textKey: 'clear',
      icon: 'fas fa-trash-alt',
      run: clearContent,
      overflow: { mobileId: 'mobileClearBtn', desktopId: 'desktopClearBtn', order: 100 },
    },
    {
      id: 'about',
      textKey: 'about',
      icon: 'fas fa-info-circle',
      run: showAboutDialog,
      overflow: { mobileId: 'aboutBtn', desktopId: 'desktopAboutBtn', order: 110 },
      slashActions: ['help'],
    },
  ],
});
