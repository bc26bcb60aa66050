// Messages and dialogs: every Part reports to the user through these.

import { removeModal, hideMobileActionSheet, showMobileActionSheet } from './actionSheet';
import { customAlert, customConfirm, customPrompt } from './dialogs';
import { showMessage, showSyncStatus, showUploadStatus } from './notices';
import { debounce, escapeHtml, formatFileSize, resolveResourceUrl } from './strings';

export type { DialogOptions } from './dialogs';
export type { ActionSheetItem } from './actionSheet';
export type { MessageType, SyncState, UploadStatusType } from './notices';

export function installMessages(): void {
  Object.assign(window, {
    showMessage,
    showSyncStatus,
    showUploadStatus,
    customAlert,
    customConfirm,
    customPrompt,
    showMobileActionSheet,
    hideMobileActionSheet,
    removeModal,
    formatFileSize,
    escapeHtml,
    resolveResourceUrl,
    debounce,
  });
}
