// The entry operations of features whose modules load on first use, with their arguments. Page
// code calls them through runFeature, never through window; window carries views onto the same
// operations for scripts written against the page's published surface.

export interface FeatureOperations {
  showAIPanel(): void;
  showChartPicker(): void;
  /** Opens the form of a template of window.echartsTemplates. */
  showEChartsDataInput(template: { readonly type?: unknown }): void;
  showEmojiPicker(): void;
  exportContent(): void;
  showFormulaPicker(): void;
  showPrintDialog(): void;
  showShareDialog(): void;
  showUncertaintyCalculator(): void;
  showFileManager(): Promise<void>;
  showFindDialog(): Promise<void>;
  importFiles(): Promise<void>;
  triggerImageUpload(): void;
  triggerFileUpload(): void;
  /** Answers the links inserted (or to insert); rejects after reporting a failed upload. */
  uploadFiles(files: readonly File[], insert?: boolean): Promise<string>;
  /** Answers the uploaded picture's absolute address, or null. */
  uploadImage(dataUrl: string, useTempDir?: boolean): Promise<string | null>;
  checkAndUploadLocalFiles(): Promise<true>;
  /** Answers whether a file was opened. */
  openExternalLocalFileByDialog(): Promise<boolean>;
  startPresentationMode(): void;
}

export type FeatureOperation = keyof FeatureOperations;

/** The operations the page publishes on window, by the names scripts already use. */
export const PUBLISHED_OPERATIONS = [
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
  'openExternalLocalFileByDialog',
] as const satisfies readonly FeatureOperation[];
