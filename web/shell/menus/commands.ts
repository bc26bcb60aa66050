// Every command a toolbar button, menu entry or shortcut can run, by id. Features loaded on
// first use go through runFeature; commands of features this build does not have yet do
// nothing, so no entry ever throws for a missing feature.

import { handleLoginButtonClick } from '../../documents/account/userMenu';
import { showFileDiffDialog } from '../../documents/history/fileCompare';
import { createNewFile } from '../../documents/tree/create';
import { saveCurrentFile } from '../../documents/sync/save';
import { runFeature } from '../featureModules';
import { showSettingsDialog } from '../settings/dialog/settingsDialog';
import { toggleFileListSidebar } from '../startup/screenModes';
import { toggleNightMode } from '../theme/nightMode';
import {
  clearContent,
  editorRedo,
  editorUndo,
  openInsertChoices,
  openLocalFile,
  saveWithMessage,
} from './editorCommands';
import { startPresentationMode } from './presentation';

/** A feature this build does not have yet: its entry is there, and does nothing. */
const notYetBuilt = () => undefined;

export const COMMANDS = {
  insert: openInsertChoices,
  save: saveWithMessage,
  saveQuietly: () => saveCurrentFile(true),
  settings: showSettingsDialog,
  import: notYetBuilt,
  export: () => runFeature('exportContent'),
  share: () => runFeature('showShareDialog'),
  fileList: toggleFileListSidebar,
  formula: () => runFeature('showFormulaPicker'),
  chart: () => runFeature('showChartPicker'),
  uncertainty: () => runFeature('showUncertaintyCalculator'),
  undo: editorUndo,
  redo: editorRedo,
  aiAssistant: () => runFeature('showAIPanel'),
  login: () => handleLoginButtonClick(),
  toggleTheme: toggleNightMode,
  myFiles: notYetBuilt,
  fileDiff: showFileDiffDialog,
  findInFile: notYetBuilt,
  cloudPrint: () => runFeature('showPrintDialog'),
  presentation: startPresentationMode,
  openLocalFile,
  clear: clearContent,
  about: notYetBuilt,
  newFile: createNewFile,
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
