// The members page code may name on window besides the browser's own, and why each is global.
// Modules that are always present import each other. The page's published surface is defined in
// one place (facade/surface.ts) and is not page code's way in; it is not listed here.

export const ALLOWED_WINDOW_MEMBERS = [
  // Service addresses a deployment may set before the page starts.
  'API_BASE_URL',
  'APP_ORIGIN',
  // Localisation, which the text lookups still reach through window.
  'i18n',
  // The library's document list, which the text engine's search still reads through window.
  'files',
  // The text engine, which the library's path arithmetic still reaches through window.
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
  // Views onto the entry operations of features loaded on first use, published once by the
  // registry; page code calls the operations through it instead.
  'openExternalLocalFileByDialog',
  'showAIPanel',
  'showChartPicker',
  'showEChartsDataInput',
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
  'uploadFiles',
  'uploadImage',
  'checkAndUploadLocalFiles',
  // The browser's file-open picker, which the DOM declarations do not name yet.
  'showOpenFilePicker',
  // Globals of libraries loaded as scripts, which only exist on window.
  'jQuery',
  '$',
  'echarts',
  'katex',
  'mermaid',
  'plantumlEncoder',
];
