// Messages and dialogs: every Part reports to the user through these.

export { hideMobileActionSheet, removeModal, showMobileActionSheet } from './actionSheet';
export { customAlert, customConfirm, customPrompt } from './dialogs';
export { showMessage, showSyncStatus, showUploadStatus } from './notices';
export { debounce, escapeHtml, formatFileSize, resolveResourceUrl } from './strings';
export type { DialogOptions } from './dialogs';
export type { ActionSheetItem } from './actionSheet';
export type { MessageType, SyncState, UploadStatusType } from './notices';
