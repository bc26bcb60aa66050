// The members page code may name on window besides the browser's own, and why each is global.
// Modules that are always present import each other; this list is the page's public surface.

export const ALLOWED_WINDOW_MEMBERS = [
  // The desktop program's bridge, published by the page's bridge module for the page's parts and
  // for scripts the host injects; absent in a browser.
  'electron',
  'desktopRuntime',
  'nativeFileOps',
  // Service addresses a deployment may set before the page starts.
  'API_BASE_URL',
  'APP_ORIGIN',
  // Shared helpers the feature modules loaded later call: localisation, messages, dialogs and
  // the one sanitizer.
  'i18n',
  'showMessage',
  'showSyncStatus',
  'showUploadStatus',
  'customAlert',
  'customConfirm',
  'customPrompt',
  'sanitizeHtml',
  'setSanitizedHtml',
  // Read-only views onto the library's one owner, and the helpers feature modules use with them.
  'files',
  'currentFileId',
  'unsavedChanges',
  'lastSyncedContent',
  'pendingServerSync',
  'currentUser',
  'appSessionId',
  'getCurrentEditorContent',
  'setEditorContentForFile',
  'showDiffModal',
  'IndexedDBManager',
  // The text engine.
  'wasmTextEngineGateway',
  'ensureWasmTextEngineReady',
  // State that features still to be built register; the page already honours it.
  'LocalImageManager',
  'longFileEditorState',
  'isLongFileMode',
  'enterLongFileMode',
  'leaveLongFileMode',
  'scheduleLongFilePreview',
  'sharedDocState',
  'scheduleSharedDocSync',
  'openExternalLocalFileByPath',
  'openExternalLocalFileByDialog',
  // Entry points of feature modules loaded on first use.
  'showAIPanel',
  'showChartPicker',
  'showEmojiPicker',
  'exportContent',
  'showFormulaPicker',
  'showPrintDialog',
  'showShareDialog',
  'showUncertaintyCalculator',
  'showFileManager',
  'showFindDialog',
  'importFiles',
  'triggerImageUpload',
  'triggerFileUpload',
  // Globals of libraries loaded as scripts, which only exist on window.
  'jQuery',
  '$',
  'echarts',
  'plantumlEncoder',
  // The browser suites' way in.
  'quilloryTestHooks',
];
