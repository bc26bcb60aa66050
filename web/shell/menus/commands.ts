// Every command a toolbar button, menu entry or shortcut can run, by id, and runCommand, the one
// function they all run a command through. A command of a feature goes through runFeature,
// which runs the feature when it is there and otherwise warns that it is not available yet.

import { handleLoginButtonClick } from '../../documents/account/userMenu';
import { showFileDiffDialog } from '../../documents/history/fileCompare';
import { createNewFile } from '../../documents/tree/create';
import { saveCurrentFile } from '../../documents/sync/save';
import { runFeature, showNotAvailable, type FeatureOperation } from '../featureModules';
import { showSettingsDialog } from '../settings/dialog/settingsDialog';
import { toggleFileListSidebar } from '../startup/screenModes';
import { toggleNightMode } from '../theme/nightMode';
import { showAboutDialog } from './aboutDialog';
import { clearContent, editorRedo, editorUndo, openInsertChoices, saveWithMessage } from './editorCommands';
import { startPresentationMode } from './presentation';

const feature = (operation: FeatureOperation) => () => runFeature(operation);

export const COMMANDS = {
  insert: openInsertChoices,
  save: saveWithMessage,
  saveQuietly: () => saveCurrentFile(true),
  settings: showSettingsDialog,
  import: feature('importFiles'),
  export: feature('exportContent'),
  share: feature('showShareDialog'),
  fileList: toggleFileListSidebar,
  formula: feature('showFormulaPicker'),
  chart: feature('showChartPicker'),
  uncertainty: feature('showUncertaintyCalculator'),
  undo: editorUndo,
  redo: editorRedo,
  aiAssistant: feature('showAIPanel'),
  login: () => handleLoginButtonClick(),
  toggleTheme: toggleNightMode,
  myFiles: feature('showFileManager'),
  fileDiff: showFileDiffDialog,
  findInFile: feature('showFindDialog'),
  cloudPrint: feature('showPrintDialog'),
  presentation: startPresentationMode,
  // Files on disk are opened by the local-files feature, in a browser and in the desktop program.
  openLocalFile: feature('openExternalLocalFileByDialog'),
  clear: clearContent,
  about: showAboutDialog,
  newFile: createNewFile,
  // The file list's search and graph bind their own buttons when they arrive.
  fileSearch: showNotAvailable,
  knowledgeGraph: showNotAvailable,
} satisfies Record<string, () => unknown>;

export type CommandId = keyof typeof COMMANDS;

/** Runs a command; its failure, thrown or as a rejected promise, is logged with `context`. */
export function runCommand(id: CommandId, context = 'Command'): void {
  try {
    void Promise.resolve(COMMANDS[id]()).catch((error: unknown) =>
      console.error(`[${context}] action failed:`, id, error),
    );
  } catch (error) {
    console.error(`[${context}] action failed:`, id, error);
  }
}
