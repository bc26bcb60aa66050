// Version history, version preview and restore, and the file comparison.

export { showFileDiffDialog } from './fileCompare';
export { showHistoryModal } from './historyDialog';
export { createHistoryVersion, getFileHistory } from './versions';
