// The members of window the page's own code still names, declared once. The published surface
// (facade/surface.ts) defines many more for scripts outside the page's modules; page code imports
// those instead. What remains here: the service-address overrides a deployment sets, the
// localisation and text engine that modules still reach through window, and
// the state and entry points of features loaded later.

import type { TextEngineGateway } from './engine/gateway';
import type { FileEntry } from './documents/library/entries';
import type { I18n } from './shell/i18n';
import type { FeatureOperation, FeatureOperations } from './shell/features/operations';

type OperationView<Name extends FeatureOperation> = (
  ...args: Parameters<FeatureOperations[Name]>
) => Promise<Awaited<ReturnType<FeatureOperations[Name]>> | undefined>;

declare global {
  interface Window {
    // Service addresses a deployment may set before the page starts.
    API_BASE_URL?: string;
    APP_ORIGIN?: string;

    // Localisation.
    i18n?: I18n;

    // The library's document list, a view onto its one owner (facade/surface.ts).
    readonly files: readonly FileEntry[];

    // The text engine.
    wasmTextEngineGateway: TextEngineGateway;
    ensureWasmTextEngineReady: () => Promise<unknown>;

    // State of features not built yet that the page already honours when they register it.
    LocalImageManager?: {
      convertLocalToBlob?: (text: string) => Promise<string>;
      convertBlobToLocal?: (text: string) => string;
    };
    longFileEditorState?: { active: boolean; fileId: string | null };
    isLongFileMode?: boolean;
    enterLongFileMode?: (id: string, text: string) => boolean;
    leaveLongFileMode?: () => void;
    scheduleLongFilePreview?: () => void;
    sharedDocState?: { ownerFileId?: string | null } | null;
    scheduleSharedDocSync?: () => void;

    // Views onto the entry operations of features loaded on first use (shell/featureModules.ts):
    // each loads its feature, or says it is not available, and answers what the operation does.
    showAIPanel: OperationView<'showAIPanel'>;
    showChartPicker: OperationView<'showChartPicker'>;
    showEChartsDataInput: OperationView<'showEChartsDataInput'>;
    showEmojiPicker: OperationView<'showEmojiPicker'>;
    exportContent: OperationView<'exportContent'>;
    showFormulaPicker: OperationView<'showFormulaPicker'>;
    showPrintDialog: OperationView<'showPrintDialog'>;
    showShareDialog: OperationView<'showShareDialog'>;
    showUncertaintyCalculator: OperationView<'showUncertaintyCalculator'>;
    showFileManager: OperationView<'showFileManager'>;
    showFindDialog: OperationView<'showFindDialog'>;
    importFiles: OperationView<'importFiles'>;
    triggerImageUpload: OperationView<'triggerImageUpload'>;
    triggerFileUpload: OperationView<'triggerFileUpload'>;
    uploadFiles: OperationView<'uploadFiles'>;
    uploadImage: OperationView<'uploadImage'>;
    checkAndUploadLocalFiles: OperationView<'checkAndUploadLocalFiles'>;
    openExternalLocalFileByDialog: OperationView<'openExternalLocalFileByDialog'>;
  }
}
