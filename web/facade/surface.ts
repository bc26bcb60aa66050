// The page's published surface: every name scripts outside the page's own modules (the debug
// console, integrations, the desktop program's injected scripts, feature modules loaded later)
// find on window, in one table grouped by subsystem. An operation is the imported function, a
// view reads the state's one owner each time. The page's own modules import instead of reading
// these names. A feature adds its names here, under its subsystem.

import { selectedFormula } from '../aids/formula/selection';
import { echartsCatalogue } from '../aids/charts/echarts/catalogue';
import { checkNativeAppVersionUpdate, desktopBridge, desktopRuntime, nativeFileOps } from '../bridge';
import { getClientDownloadLinks, getCurrentAppVersion } from '../bridge/versionCheck';
import { handleLoginButtonClick, logout, showLoginModal, showUserInfo } from '../documents/account';
import { showUserSettingsModal } from '../documents/account/accountSettings';
import { hideLoginModal } from '../documents/account/loginDialog';
import {
  authenticatedFetch,
  getApiBaseUrl,
  getAppOrigin,
  handleTokenExpired,
  isTokenError,
  parseJsonResponse,
  refreshToken,
  verifyToken,
} from '../documents/api';
import { showDiffModal } from '../documents/compare/comparisonView';
import { emergencySave } from '../documents/drafts';
import {
  appSessionId,
  backupNow,
  checkDraftRecoveryStatus,
  discardDraft,
  getDraftInfo,
  markDirty,
  recoverDraft,
} from '../documents/drafts/draftRecovery';
import { createHistoryVersion, getFileHistory, showFileDiffDialog, showHistoryModal } from '../documents/history';
import { deleteHistoryVersion, previewHistoryVersion, restoreFromHistory } from '../documents/history/versionActions';
import { getCurrentEditorContent, libraryState, setEditorContentForFile } from '../documents/library';
import { LocalImageManager, ResourceLoader, ResourceRenderer, resourceStore } from '../documents/resources';
import {
  clearAutoSave,
  deleteFileFromServer,
  loadFilesFromServer,
  markPendingServerSync,
  pendingAutoSave,
  runningAutoSync,
  saveCurrentFile,
  startAutoSave,
  startAutoSync,
  stopAutoSync,
  syncAllFiles,
  syncCurrentFileWithBeacon,
  syncFileToServer,
} from '../documents/sync';
import {
  createDefaultFile,
  createNewFile,
  createNewFolder,
  deleteFile,
  expandActiveFile,
  loadLocalFiles,
  moveFile,
  openFile,
  renameFile,
  renderFileList,
} from '../documents/tree';
import { openExternalLocalFileByPath } from '../documents/localFiles';
import { onInitialFileListRendered } from '../documents/tree/loadFiles';
import { textEngine } from '../engine';
import {
  editorCreation,
  ensureVditorInitialized,
  insertTable,
  insertText,
  showFormatMenu,
  showInsertMenu,
} from '../shell/editor';
import { containerHtml } from '../shell/charts/containerOption';
import { renderEChartsContainers } from '../shell/charts/containers';
import { EChartsLoader } from '../shell/charts/echartsLoader';
import { editorInstance, isEditorReady } from '../shell/editor/component';
import { i18n } from '../shell/i18n';
import { defaultToolbarButtonIds, renderBottomToolbar } from '../shell/menus';
import { showAboutDialog } from '../shell/menus/aboutDialog';
import { pageToolbarButtons } from '../shell/menus/toolbarButtonSettings';
import { availableToolbarButtons } from '../shell/menus/toolbarCatalogue';
import {
  customAlert,
  customConfirm,
  customPrompt,
  debounce,
  escapeHtml,
  formatFileSize,
  hideMobileActionSheet,
  removeModal,
  resolveResourceUrl,
  showMessage,
  showMobileActionSheet,
  showSyncStatus,
  showUploadStatus,
} from '../shell/messages';
import { sanitizeHtml, setSanitizedHtml } from '../shell/sanitizer';
import { showSettingsDialog } from '../shell/settings/dialog/settingsDialog';
import { settingsState } from '../shell/settings/store';
import { interfaceMode } from '../shell/settings/interfaceMode';
import { isUncertaintyUnlocked } from '../shell/settings/uncertaintyFlag';
import { defaultKeyboardShortcuts } from '../shell/shortcuts';
import { enterEditorMode, enterFileManagementMode, screenMode } from '../shell/startup/screenModes';
import { ensureWasmTextEngineReady, textEngineReadiness } from '../shell/startup/sharedPromises';
import {
  hideTopNoticeBanner,
  initTopNoticeBanner,
  showGuestNoticeBanner,
  showNetworkErrorBanner,
  showTopNoticeBanner,
} from '../shell/startup/topNotice';
import { isNightMode, syncThemeColor, toggleNightMode } from '../shell/theme';
import { constant, operation, publish, view, type SurfaceTable } from './publish';

/** Names published in every build, by subsystem. */
export function publishedSurface(): Record<string, SurfaceTable> {
  return {
    desktopHost: {
      nativeFileOps: constant(nativeFileOps),
      checkNativeAppVersionUpdate: operation(checkNativeAppVersionUpdate),
      getCurrentAppVersion: operation(getCurrentAppVersion),
      getClientDownloadLinks: operation(getClientDownloadLinks),
    },

    startup: {
      enterFileManagementMode: operation(enterFileManagementMode),
      enterEditorMode: operation(enterEditorMode),
      onInitialFileListRendered: operation(onInitialFileListRendered),
      ensureWasmTextEngineReady: operation(ensureWasmTextEngineReady),
      initTopNoticeBanner: operation(initTopNoticeBanner),
      showTopNoticeBanner: operation(showTopNoticeBanner),
      hideTopNoticeBanner: operation(hideTopNoticeBanner),
      showGuestNoticeBanner: operation(showGuestNoticeBanner),
      showNetworkErrorBanner: operation(showNetworkErrorBanner),
      isMobileEditorEnvironment: view(() => interfaceMode() === 'mobile'),
      editorInterfaceMode: view(interfaceMode),
      startInFileManagementMode: view(() => screenMode().startedInFileManagement),
      deferInitialFileOpen: view(() => screenMode().deferInitialFileOpen),
      isFileManagementMode: view(() => screenMode().fileManagement),
      wasmTextEngineReadyPromise: view(textEngineReadiness),
    },

    localisation: {
      i18n: constant(i18n),
    },

    messages: {
      showMessage: operation(showMessage),
      showSyncStatus: operation(showSyncStatus),
      showUploadStatus: operation(showUploadStatus),
      customAlert: operation(customAlert),
      customConfirm: operation(customConfirm),
      customPrompt: operation(customPrompt),
      showMobileActionSheet: operation(showMobileActionSheet),
      hideMobileActionSheet: operation(hideMobileActionSheet),
      removeModal: operation(removeModal),
      formatFileSize: operation(formatFileSize),
      escapeHtml: operation(escapeHtml),
      resolveResourceUrl: operation(resolveResourceUrl),
      debounce: operation(debounce),
      sanitizeHtml: operation(sanitizeHtml),
      setSanitizedHtml: operation(setSanitizedHtml),
    },

    settingsAndTheme: {
      userSettings: view(settingsState),
      nightMode: view(isNightMode),
      showSettingsDialog: operation(showSettingsDialog),
      toggleNightMode: operation(toggleNightMode),
      syncThemeColor: operation(syncThemeColor),
    },

    editor: {
      vditor: view(editorInstance),
      vditorReady: view(isEditorReady),
      vditorInitPromise: view(editorCreation),
      ensureVditorInitialized: operation(ensureVditorInitialized),
      insertText: operation(insertText),
      insertTable: operation(insertTable),
      showInsertMenu: operation(showInsertMenu),
      showFormatMenu: operation(showFormatMenu),
    },

    toolbarsAndMenus: {
      renderBottomToolbar: operation(renderBottomToolbar),
      allToolbarButtons: view(() => availableToolbarButtons(pageToolbarButtons(), isUncertaintyUnlocked())),
      defaultToolbarButtons: view(defaultToolbarButtonIds),
      defaultKeyboardShortcuts: view(defaultKeyboardShortcuts),
      toolbarUncertaintyUnlocked: view(isUncertaintyUnlocked),
      showAboutDialog: operation(showAboutDialog),
    },

    library: {
      files: view(() => libraryState().files),
      currentFileId: view(() => libraryState().currentFileId),
      unsavedChanges: view(() => libraryState().unsaved),
      lastSyncedContent: view(() => libraryState().synced),
      pendingServerSync: view(() => libraryState().pending),
      appSessionId: constant(appSessionId),
      getCurrentEditorContent: operation(getCurrentEditorContent),
      setEditorContentForFile: operation(setEditorContentForFile),
      IndexedDBManager: constant(resourceStore),
      ResourceLoader: constant(ResourceLoader),
      ResourceRenderer: constant(ResourceRenderer),
      LocalImageManager: constant(LocalImageManager),
      loadLocalFiles: operation(loadLocalFiles),
      createDefaultFile: operation(createDefaultFile),
    },

    fileManager: {
      loadFiles: operation(renderFileList),
      expandActiveFile: operation(expandActiveFile),
      createNewFile: operation(createNewFile),
      createNewFolder: operation(createNewFolder),
      openFile: operation(openFile),
      renameFile: operation(renameFile),
      moveFile: operation(moveFile),
      deleteFile: operation(deleteFile),
    },

    localFiles: {
      openExternalLocalFileByPath: operation(openExternalLocalFileByPath),
    },

    account: {
      // Who is signed in, without the tokens: a script in the page never gets a credential.
      currentUser: view(() => {
        const user = libraryState().user;
        return user ? Object.freeze({ username: user.username }) : null;
      }),
      getApiBaseUrl: operation(getApiBaseUrl),
      getAppOrigin: operation(getAppOrigin),
      parseJsonResponse: operation(parseJsonResponse),
      isTokenError: operation(isTokenError),
      refreshToken: operation(refreshToken),
      handleTokenExpired: operation(handleTokenExpired),
      verifyToken: operation(verifyToken),
      authenticatedFetch: operation(authenticatedFetch),
      showLoginModal: operation(showLoginModal),
      hideLoginModal: operation(hideLoginModal),
      handleLoginButtonClick: operation(handleLoginButtonClick),
      showUserInfo: operation(showUserInfo),
      logout: operation(logout),
      showUserSettingsModal: operation(showUserSettingsModal),
    },

    sync: {
      saveCurrentFile: operation(saveCurrentFile),
      startAutoSave: operation(startAutoSave),
      clearAutoSave: operation(clearAutoSave),
      startAutoSync: operation(startAutoSync),
      stopAutoSync: operation(stopAutoSync),
      syncAllFiles: operation(syncAllFiles),
      syncFileToServer: operation(syncFileToServer),
      deleteFileFromServer: operation(deleteFileFromServer),
      syncCurrentFileWithBeacon: operation(syncCurrentFileWithBeacon),
      markPendingServerSync: operation(markPendingServerSync),
      loadFilesFromServer: operation(loadFilesFromServer),
      showDiffModal: operation(showDiffModal),
      autoSaveTimer: view(pendingAutoSave),
      syncInterval: view(runningAutoSync),
    },

    history: {
      createHistoryVersion: operation(createHistoryVersion),
      getFileHistory: operation(getFileHistory),
      showHistoryModal: operation(showHistoryModal),
      previewHistoryVersion: operation(previewHistoryVersion),
      restoreFromHistory: operation(restoreFromHistory),
      deleteHistoryVersion: operation(deleteHistoryVersion),
      showFileDiffDialog: operation(showFileDiffDialog),
    },

    draftsAndLifecycle: {
      draftRecovery: constant(
        Object.freeze({
          markDirty,
          backupNow,
          getDraftInfo,
          checkDraftRecoveryStatus,
          recoverDraft,
          clearDraft: discardDraft,
        }),
      ),
      appLifecycle: constant(Object.freeze({ emergencySave })),
    },

    charts: {
      EChartsLoader: constant(EChartsLoader),
      echartsTemplates: view(() => echartsCatalogue(() => i18n.getLanguage())),
      generateEChartsHtml: operation((type: string, option: unknown, width?: string, height?: string) =>
        containerHtml(type, option, width, height),
      ),
      renderEChartsContainers: operation(() => renderEChartsContainers()),
    },

    textEngine: {
      wasmTextEngineGateway: constant(textEngine),
    },

    authoringAids: {
      // The formula picked among the AI search's candidates while the picker is open.
      selectedFormula: view(selectedFormula),
    },
  };
}

/** Names published only inside the desktop program, whose bridge they are. */
export function desktopSurface(): SurfaceTable {
  const bridge = desktopBridge();
  return bridge ? { electron: constant(bridge), desktopRuntime: constant(desktopRuntime) } : {};
}

/** Publishes the whole surface; runs first of all, so every later part finds it in place. */
export function installPublishedSurface(): void {
  for (const table of Object.values(publishedSurface())) publish(window, table);
  publish(window, desktopSurface());
}
