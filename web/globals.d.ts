// Everything the page's modules publish on window, declared once. A module that publishes a new
// operation adds it here; callers still check that it exists before calling it, because the
// page runs with any subset of modules present.

import type { ClientDownloadLinks } from './bridge/downloadLinks';
import type { HostBridge } from './bridge/hostBridge';
import type { NativeFileOps } from './bridge/nativeFileOps';
import type { VersionCheckAnswer } from './bridge/versionCheck';
import type { TextEngineGateway } from './engine/gateway';
import type { ServiceAnswer } from './documents/api/responses';
import type { SealedSecret } from './documents/account/passwordVault';
import type { I18n } from './shell/i18n';
import type { ActionSheetItem, DialogOptions, MessageType, SyncState, UploadStatusType } from './shell/messages';
import type { ToolbarButton } from './shell/menus/toolbarCatalogue';
import type { UserSettings } from './shell/settings';
import type { IndexedDBManager } from './documents/library/indexedDb';
import type { DraftRecoveryApi, AppLifecycleApi } from './documents/drafts/api';
import type { HistoryVersion } from './documents/history/versions';

/** One document or folder of the library. */
export interface FileEntry {
  id: string;
  name: string;
  type: 'file' | 'folder';
  content?: string;
  lastModified?: number;
  isSynced?: boolean;
  order?: number;
  isExternalLocal?: boolean;
  localFilePath?: string;
  localFileMode?: string;
}

/**
 * The logged-in user. The password is kept sealed (documents/account/passwordVault.ts); ask
 * getStoredPassword for it right before sending it.
 */
export interface CurrentUser {
  username: string;
  token?: string;
  sealedPassword?: SealedSecret;
}

/** The editor instance's contract towards the rest of the page. */
export interface EditorInstance {
  getValue(): string;
  setValue(text: string, clearHistory?: boolean): void;
  insertValue(text: string): void;
  focus(): void;
  setTheme(theme: string): void;
  deleteValue?(): void;
  getCursorPosition?(): { top: number; left: number };
  getCurrentMode?(): string;
  disabled?(): void;
  destroy?(): void;
}

declare global {
  interface Window {
    // Host bridge and version check.
    electron?: HostBridge;
    desktopRuntime?: { type: string };
    nativeFileOps: NativeFileOps;
    getCurrentAppVersion: () => string;
    getClientDownloadLinks: () => ClientDownloadLinks;
    checkNativeAppVersionUpdate: (options?: { force?: boolean }) => Promise<VersionCheckAnswer>;

    // Localisation.
    i18n?: I18n;
    applyTranslations?: (root?: ParentNode) => void;

    // Messages, dialogs and string utilities.
    showMessage?: (text: unknown, type?: MessageType) => void;
    showSyncStatus?: (text: unknown, state?: SyncState) => void;
    showUploadStatus?: (text: unknown, type?: UploadStatusType) => void;
    customAlert?: (message: unknown, options?: DialogOptions) => Promise<undefined | false>;
    customConfirm?: (message: unknown, options?: DialogOptions) => Promise<boolean>;
    customPrompt?: (message: unknown, options?: DialogOptions) => Promise<string | null>;
    showMobileActionSheet?: (title: unknown, items: ActionSheetItem[]) => void;
    hideMobileActionSheet?: () => void;
    removeModal?: (element: HTMLElement | null | undefined) => void;
    formatFileSize?: (bytes: number) => string;
    escapeHtml?: (text: unknown) => string;
    resolveResourceUrl?: (address: string, base?: string) => string;

    // The one sanitizer: every outside text that becomes markup goes through one of these.
    sanitizeHtml?: (html: unknown) => string;
    setSanitizedHtml?: (element: Element, html: unknown) => void;
    debounce?: <A extends unknown[]>(operation: (...args: A) => void, wait: number) => (...args: A) => void;

    // Service addresses (overridable per page).
    API_BASE_URL?: string;
    APP_ORIGIN?: string;
    getApiBaseUrl?: () => string;
    getAppOrigin?: () => string;

    // Service answers, token renewal and the account.
    parseJsonResponse?: (response: Response) => Promise<ServiceAnswer>;
    isTokenError?: (answer: unknown) => boolean;
    refreshToken?: () => Promise<boolean>;
    handleTokenExpired?: () => Promise<boolean>;
    authenticatedFetch?: (url: string, options?: RequestInit) => Promise<ServiceAnswer>;
    verifyToken?: () => Promise<boolean>;
    getStoredPassword?: () => Promise<string | null>;
    hideLoginModal?: () => void;
    logout?: () => Promise<void>;
    showUserSettingsModal?: () => void;
    hideUserSettingsModal?: () => void;

    // Text engine.
    wasmTextEngineGateway?: TextEngineGateway;
    wasmTextEngineReadyPromise: Promise<unknown> | null;
    ensureWasmTextEngineReady: () => Promise<unknown>;

    // Start-up state.
    nightMode: boolean;
    currentUser: CurrentUser | null;
    currentFileId: string | null;
    files: FileEntry[];
    appSessionId: string;
    autoSaveTimer: ReturnType<typeof setTimeout> | null;
    syncInterval: ReturnType<typeof setInterval> | null;
    lastSyncedContent: Record<string, string>;
    unsavedChanges: Record<string, boolean>;
    vditor: EditorInstance | null;
    vditorReady: boolean;
    vditorInitPromise: Promise<unknown> | null;
    isMobileEditorEnvironment: boolean;
    editorInterfaceMode: 'mobile' | 'desktop';
    startInFileManagementMode: boolean;
    deferInitialFileOpen: boolean;
    isFileManagementMode: boolean;
    userSettings: UserSettings;
    toolbarUncertaintyUnlocked: boolean;

    // Start-up and screen-mode operations.
    enterFileManagementMode: (options?: { refresh?: boolean }) => void;
    enterEditorMode: () => void;
    toggleFileListSidebar: () => void;
    ensureVditorInitialized: () => Promise<unknown>;
    onInitialFileListRendered: () => void;
    startWorkspace: () => void;
    initTopNoticeBanner: () => void;
    showTopNoticeBanner: (type: string, text: string, iconClass: string, isMarkup?: boolean) => void;
    hideTopNoticeBanner: () => void;
    showGuestNoticeBanner: () => void;
    showNetworkErrorBanner: () => void;
    openVideoCallDialog: () => void;

    // Operations of later modules that the start-up calls when they are present.
    createVditorInstance?: (onReady: (instance: EditorInstance) => void) => void;
    Vditor?: unknown;
    loadUserSettings?: () => UserSettings;
    initToolbarCatalogue?: () => void;
    resolveKeyboardShortcuts?: (settings: { keyboardShortcuts?: Record<string, unknown> } | null | undefined) => Record<string, string>;
    setDebugMode?: (on: boolean, reportFailures: boolean) => Promise<boolean>;
    applyInterfaceMode?: (settings: { uiMode?: unknown } | null | undefined) => void;
    bindUncertaintyUnlock?: () => void;
    syncThemeColor?: () => void;
    buildEditorOptions?: () => unknown;
    bindSettingsDialog?: () => void;
    bindStorageManagement?: () => void;
    bindAboutDialog?: () => void;
    bindServiceStatusDialog?: () => void;
    wireMenus?: () => void;
    updateToolbarShortcutLabels?: () => void;
    installShortcutListener?: () => void;
    showUserInfo?: () => void;
    showLoginModal?: () => void;
    startAutoSync?: () => void;
    stopAutoSync?: () => void;
    syncAllFiles?: () => Promise<unknown>;
    loadFilesFromServer?: (openFileName?: string) => Promise<unknown> | void;
    loadLocalFiles?: () => Promise<unknown> | void;
    loadFiles?: () => Promise<void> | void;
    createNewFile?: () => Promise<void> | void;
    createNewFolder?: () => Promise<void> | void;
    openExternalLocalFileByPath?: (path: string) => Promise<boolean>;
    openSharedLink?: (shareId: string, sharePassword: string) => void;

    // Settings, theme, toolbars, menus and shortcuts.
    showSettingsDialog?: () => void;
    toggleNightMode?: () => void;
    resolveInterfaceMode?: (uiMode: unknown, deviceIsMobile: boolean) => 'mobile' | 'desktop';
    renderBottomToolbar?: () => void;
    renderToolbarButtonSettings?: (checkedIds?: readonly string[]) => void;
    installMenuCloseHandler?: () => void;
    normalizeShortcut?: (value: unknown) => string;
    renderShortcutSettings?: () => void;
    collectShortcutSettings?: () => Promise<Record<string, string> | null>;
    allToolbarButtons?: (ToolbarButton & { action: () => unknown })[];
    defaultToolbarButtons?: string[];
    defaultKeyboardShortcuts?: Record<string, string>;

    // Operations of other modules that toolbars, menus, shortcuts and settings call when present.
    saveCurrentFile?: (explicit?: boolean) => Promise<unknown> | void;
    switchEditorMode?: (mode: string) => Promise<unknown> | void;
    applyFontSize?: (size: string) => void;
    setEditorContentForFile?: (fileId: string, content: string) => void;
    startAutoSave?: () => void;

    // Document library and file tree.
    fileOrders: Record<string, number>;
    pendingServerSync: Record<string, boolean>;
    IndexedDBManager?: IndexedDBManager;
    createDefaultFile?: () => Promise<void>;
    getCurrentEditorContent?: (fileId: string | null, fallback: unknown) => string;
    syncCurrentEditorSnapshotIntoFiles?: (list: FileEntry[], options?: { fileId?: string | null }) => void;
    applyFileOrders?: () => void;
    saveFileOrders?: (changes: Record<string, number>) => void;
    clearAutoSave?: () => void;
    openFile?: (id: string) => Promise<void>;
    expandActiveFile?: () => void;
    renameFile?: (id: string) => Promise<void>;
    moveFile?: (id: string) => void;
    deleteFile?: (id: string) => Promise<void>;

    // Operations of later modules that the library and the tree call when they are present.
    syncAfterLocalSave?: (id: string, entry: FileEntry, text: string, explicit: boolean, changed: boolean) => Promise<unknown>;
    syncFileToServer?: (id: string, options?: { background?: boolean }) => Promise<boolean | undefined>;
    deleteFileFromServer?: (name: string) => Promise<unknown>;
    writeExternalLocalFile?: (entry: FileEntry, text: string, explicit: boolean) => Promise<boolean>;
    showHistoryModal?: (id: string, path: string) => unknown;
    checkOwnerSharedSession?: () => Promise<unknown>;
    checkExternalFileChanged?: () => Promise<unknown>;
    sharedDocState?: { ownerFileId?: string | null } | null;
    scheduleSharedDocSync?: () => void;
    draftRecovery?: DraftRecoveryApi;
    LocalImageManager?: { convertLocalToBlob?: (text: string) => Promise<string>; convertBlobToLocal?: (text: string) => string };
    longFileEditorState?: { active: boolean; fileId: string | null };
    enterLongFileMode?: (id: string, text: string) => boolean;
    leaveLongFileMode?: () => void;
    scheduleLongFilePreview?: () => void;
    applyFileListSearchFilter?: () => void;
    bindFileListSearch?: () => void;
    isKnowledgeGraphOpen?: () => boolean;
    refreshKnowledgeGraph?: () => void;

    // Cloud sync.
    markPendingServerSync?: (id: string | null | undefined, flag: boolean) => void;
    showDiffModal?: (conflict: { filename: string; localContent: string; serverContent: string; localModified: number; serverModified: number }) => void;
    initSlashCommands?: () => void;
    showInsertPicker?: () => void;
    showInsertMenu?: () => void;
    showFormatMenu?: () => void;
    insertText?: (markdown: string) => void;
    insertTable?: () => void;
    // Parts the editor calls into when they are present.
    isLongFileMode?: boolean;
    uploadFiles?: (files: File[], insert: boolean) => string | null | Promise<string | null>;
    triggerImageUpload?: () => unknown;
    triggerFileUpload?: () => unknown;
    initInlineImageTools?: () => void;
    appLifecycle?: AppLifecycleApi;
    createFileWithContent?: (name: string, content: string) => Promise<void>;
    syncCurrentFileWithBeacon?: () => unknown;

    // Version history and file comparison.
    createHistoryVersion?: (filename: string, content: string) => Promise<boolean>;
    getFileHistory?: (filename: string) => Promise<HistoryVersion[]>;
    previewHistoryVersion?: (filename: string, versionId: number, content: string, timestamp: unknown) => Promise<void>;
    restoreFromHistory?: (filename: string, versionId: number, content: string, fileId: string) => Promise<void>;
    deleteHistoryVersion?: (filename: string, versionId: number, historyId: unknown, fileId: string) => void;
    importFiles?: () => unknown;
    handleLoginButtonClick?: (event?: Event) => unknown;
    showFileManager?: () => unknown;
    showFileDiffDialog?: () => unknown;
    showFindDialog?: () => unknown;
    openExternalLocalFileByDialog?: () => Promise<unknown>;
    showAboutDialog?: () => unknown;
    // Feature modules loaded on first use (shell/featureModules.ts).
    showAIPanel?: () => unknown;
    showChartPicker?: () => unknown;
    showEmojiPicker?: () => unknown;
    exportContent?: () => unknown;
    showFormulaPicker?: () => unknown;
    showPrintDialog?: () => unknown;
    showShareDialog?: () => unknown;
    showUncertaintyCalculator?: () => unknown;
  }
}
