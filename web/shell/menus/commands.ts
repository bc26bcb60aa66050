// Every command a toolbar button, menu entry or shortcut can run, by id. Commands of features
// that are not part of the build do nothing, so no entry ever throws for a missing feature.

import { runFeature } from '../featureModules';
import { clearContent, editorRedo, editorUndo, openInsertChoices, openLocalFile, saveWithMessage } from './editorCommands';
import { startPresentationMode } from './presentation';

export const COMMANDS = {
  insert: openInsertChoices,
  save: saveWithMessage,
  saveQuietly: () => window.saveCurrentFile?.(true),
  settings: () => window.showSettingsDialog?.(),
  import: () => window.importFiles?.(),
  export: () => runFeature('exportContent'),
  share: () => runFeature('showShareDialog'),
  fileList: () => window.toggleFileListSidebar?.(),
  formula: () => runFeature('showFormulaPicker'),
  chart: () => runFeature('showChartPicker'),
  uncertainty: () => runFeature('showUncertaintyCalculator'),
  undo: editorUndo,
  redo: editorRedo,
  aiAssistant: () => runFeature('showAIPanel'),
  login: () => window.handleLoginButtonClick?.(),
  toggleTheme: () => window.toggleNightMode?.(),
  myFiles: () => window.showFileManager?.(),
  fileDiff: () => window.showFileDiffDialog?.(),
  findInFile: () => window.showFindDialog?.(),
  cloudPrint: () => runFeature('showPrintDialog'),
  presentation: startPresentationMode,
  openLocalFile,
  clear: clearContent,
  about: () => window.showAboutDialog?.(),
  newFile: () => window.createNewFile?.(),
} satisfies Record<string, () => unknown>;

export type CommandId = keyof typeof COMMANDS;

/** Runs a command; its failure, thrown or as a rejected promise, is logged with `context`. */
export function runCommand(id: CommandId, context = 'Command'): void {
  try {
    void Promise.resolve(COMMANDS[id]()).catch((error: unknown) => console.error(`[${context}] action failed:`, id, error));
  } catch (error) {
    console.error(`[${context}] action failed:`, id, error);
  }
}
