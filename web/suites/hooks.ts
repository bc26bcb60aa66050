// The browser suites' one way into the page: operations a user reaches through menus and
// dialogs, handed to the suites directly so a test can set a scene in one step. Nothing of the
// page uses this object, and it offers nothing a user cannot do by hand.

import { checkNativeAppVersionUpdate } from './bridge/versionCheck';
import { getApiBaseUrl } from './documents/api/addresses';
import { parseJsonResponse } from './documents/api/parseJsonResponse';
import { authenticatedFetch } from './documents/api/session';
import { showLoginModal } from './documents/account/loginDialog';
import { showFileDiffDialog } from './documents/history/fileCompare';
import { showHistoryModal } from './documents/history/historyDialog';
import { restoreFromHistory } from './documents/history/versionActions';
import { createHistoryVersion } from './documents/history/versions';
import { libraryFlushed } from './documents/library/persistence';
import { dispatch, libraryState, subscribe } from './documents/library/store';
import { loadFilesFromServer } from './documents/sync/fullLoad';
import { saveCurrentFile, startAutoSave } from './documents/sync/save';
import { syncAllFiles } from './documents/sync/syncAll';
import { createNewFile, createNewFolder } from './documents/tree/create';
import { renderFileList } from './documents/tree/loadFiles';
import { openFile } from './documents/tree/openFile';
import { deleteFile } from './documents/tree/remove';
import { moveEntryToFolder, renameFile } from './documents/tree/renameMove';
import { applyFontSize } from './shell/editor/fontSize';
import { insertTable, insertText, showFormatMenu, showInsertMenu } from './shell/editor/insert';
import { switchEditorMode } from './shell/editor/instance';
import { hideMobileActionSheet, showMobileActionSheet } from './shell/messages/actionSheet';
import { interfaceMode } from './shell/settings/interfaceMode';
import { ensureWasmTextEngineReady } from './shell/startup/sharedPromises';
import { enterFileManagementMode, screenMode } from './shell/startup/screenModes';
import { showTopNoticeBanner } from './shell/startup/topNotice';
import { showSettingsDialog } from './shell/settings/dialog/settingsDialog';
import { toggleNightMode } from './shell/theme/nightMode';
import { wireMenus } from './shell/menus/wiring';

const hooks = {
  openFile,
  saveCurrentFile,
  startAutoSave,
  syncAllFiles,
  loadFilesFromServer,
  renderFileList,
  createNewFile,
  createNewFolder,
  deleteFile,
  renameFile,
  moveEntryToFolder,
  showLoginModal,
  showHistoryModal,
  showFileDiffDialog,
  showSettingsDialog,
  toggleNightMode,
  switchEditorMode,
  applyFontSize,
  wireMenus,
  authenticatedFetch,
  parseJsonResponse,
  getApiBaseUrl,
  createHistoryVersion,
  restoreFromHistory,
  checkNativeAppVersionUpdate,
  insertText,
  insertTable,
  showInsertMenu,
  showFormatMenu,
  showMobileActionSheet,
  hideMobileActionSheet,
  showTopNoticeBanner,
  enterFileManagementMode,
  ensureWasmTextEngineReady,
  interfaceMode,
  screenMode,
  /** A named change of the library, to set a scene the user would reach in many steps. */
  dispatch,
  /** Resolves once every change so far is on the device (false when a write failed). */
  libraryFlushed,
  /** Calls back with every named change of the library, to watch what an action did. */
  onLibraryChange: (listener: (type: string) => void) => subscribe((_next, _previous, change) => listener(change.type)),
  /** Marks the open document edited, as typing would. */
  markEdited: () => {
    const id = libraryState().currentFileId;
    if (id) dispatch({ type: 'edit', id });
  },
};

export type TestHooks = typeof hooks;

export function installTestHooks(): void {
  window.quilloryTestHooks = hooks;
}
