// The page's public surface on window, declared once. Modules that are always present import
// each other; window holds only what must be global: the bridge the desktop program speaks
// through, the service-address overrides a deployment sets, the shared helpers and read-only
// views onto the page's state that feature modules loaded later use, the entry points those
// modules register when they load, and one explicit hook for the browser suites.

import type { HostBridge } from './bridge/hostBridge';
import type { NativeFileOps } from './bridge/nativeFileOps';
import type { TextEngineGateway } from './engine/gateway';
import type { CurrentUser } from './documents/api/userRecord';
import type { FileEntry } from './documents/library/entries';
import type { IndexedDBManager } from './documents/library/indexedDb';
import type { I18n } from './shell/i18n';
import type { DialogOptions, MessageType, SyncState, UploadStatusType } from './shell/messages';
import type { TestHooks } from './testHooks';

declare global {
  interface Window {
    // The desktop program's bridge (absent in a browser) and the file saving of both.
    electron?: HostBridge;
    desktopRuntime?: { type: string };
    nativeFileOps: NativeFileOps;

    // Service addresses a deployment may set before the page starts.
    API_BASE_URL?: string;
    APP_ORIGIN?: string;

    // Localisation, messages and the promise dialogs.
    i18n?: I18n;
    showMessage: (text: unknown, type?: MessageType) => void;
    showSyncStatus: (text: unknown, state?: SyncState) => void;
    showUploadStatus: (text: unknown, type?: UploadStatusType) => void;
    customAlert: (message: unknown, options?: DialogOptions) => Promise<undefined | false>;
    customConfirm: (message: unknown, options?: DialogOptions) => Promise<boolean>;
    customPrompt: (message: unknown, options?: DialogOptions) => Promise<string | null>;

    // Read-only views onto the library's state (documents/library/windowViews.ts).
    readonly files: readonly FileEntry[];
    readonly currentFileId: string | null;
    readonly unsavedChanges: Readonly<Record<string, true>>;
    readonly lastSyncedContent: Readonly<Record<string, string>>;
    readonly pendingServerSync: Readonly<Record<string, true>>;
    readonly currentUser: CurrentUser | null;
    appSessionId: string;
    getCurrentEditorContent: (fileId: string | null, fallback: unknown) => string;
    setEditorContentForFile: (fileId: string, content: string) => void;
    showDiffModal: (conflict: {
      filename: string;
      localContent: string;
      serverContent: string;
      localModified: number;
      serverModified: number;
    }) => void;
    IndexedDBManager: IndexedDBManager;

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
    openExternalLocalFileByPath?: (path: string) => Promise<boolean>;
    openExternalLocalFileByDialog?: () => Promise<unknown>;

    // Entry points of feature modules loaded on first use (shell/featureModules.ts).
    showAIPanel?: () => unknown;
    showChartPicker?: () => unknown;
    showEmojiPicker?: () => unknown;
    exportContent?: () => unknown;
    showFormulaPicker?: () => unknown;
    showPrintDialog?: () => unknown;
    showShareDialog?: () => unknown;
    showUncertaintyCalculator?: () => unknown;

    // The browser suites' way in (testHooks.ts).
    quilloryTestHooks: TestHooks;
  }
}
