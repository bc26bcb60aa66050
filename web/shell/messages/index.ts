// Messages and dialogs: every Part reports to the user through these.

import { customAlert, customConfirm, customPrompt } from './dialogs';
import { showMessage, showSyncStatus, showUploadStatus } from './notices';

export { hideMobileActionSheet, removeModal, showMobileActionSheet } from './actionSheet';
export { customAlert, customConfirm, customPrompt } from './dialogs';
export { showMessage, showSyncStatus, showUploadStatus } from './notices';
export { debounce, escapeHtml, formatFileSize, resolveResourceUrl } from './strings';
export type { DialogOptions } from './dialogs';
export type { ActionSheetItem } from './actionSheet';
export type { MessageType, SyncState, UploadStatusType } from './notices';

/** The messages and dialogs are the page's public surface: features loaded later report through them. */
export function installMessages(): void {
  Object.assign(window, { showMessage, showSyncStatus, showUploadStatus, customAlert, customConfirm, customPrompt });
}
