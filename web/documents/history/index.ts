// Version history, version preview and restore, and the file comparison, published on window.

import './history.css';
import { showFileDiffDialog } from './fileCompare';
import { showHistoryModal } from './historyDialog';
import { deleteHistoryVersion, previewHistoryVersion, restoreFromHistory } from './versionActions';
import { createHistoryVersion, getFileHistory } from './versions';

export function installHistory(): void {
  Object.assign(window, {
    createHistoryVersion,
    getFileHistory,
    showHistoryModal,
    previewHistoryVersion,
    restoreFromHistory,
    deleteHistoryVersion,
    showFileDiffDialog,
  });
}
