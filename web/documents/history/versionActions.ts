// What the buttons of a version row do: preview it against the document, restore it after a
// summary of what changes, or delete it.

import { errorMessage } from '../../shell/errors';
import { storeLibrary } from '../library/store';
import { diffRows } from './diffView';
import { changeCounts, type VersionComparison } from './diffModel';
import { showComparison } from './compareLayer';
import { closeHistoryDialog, showHistoryModal } from './historyDialog';
import { confirmLayer, paragraph } from './layers';
import { say } from './texts';
import { deleteVersionsOnServer, restoreVersionOnServer } from './versions';

const SAVE_AFTER_RESTORE_MS = 1000;
const SEND_AFTER_RESTORE_MS = 2000;
const REOPEN_AFTER_DELETE_MS = 1000;

function formatTime(timestamp: unknown): string {
  const time = typeof timestamp === 'number' ? timestamp : Date.parse(String(timestamp));
  return Number.isFinite(time) ? new Date(time).toLocaleString() : String(timestamp ?? '');
}

/** Shows the version on the left and the document's stored text on the right. */
export async function previewHistoryVersion(filename: string, versionId: number, content: string, timestamp: unknown): Promise<void> {
  const entry = window.files.find((item) => item.type === 'file' && item.name === filename);
  try {
    const rows = diffRows(content, entry?.content ?? '');
    showComparison({
      id: 'historyPreviewModal',
      title: filename,
      subtitle: `${formatTime(timestamp)} ↔ ${say('currentVersion')}`,
      leftTitle: say('historyVersion') + versionId,
      rightTitle: say('currentVersion'),
      rows,
    });
  } catch (error) {
    console.error('预览历史版本失败', error);
    window.showMessage?.(errorMessage(error), 'error');
  }
}

/** The change from `current` to `version` in one line; throws when the engine cannot compare. */
export function summarizeVersionChange(current: string, version: string): { hasChanges: boolean; message: string } {
  const gateway = window.wasmTextEngineGateway;
  if (!gateway) throw new Error('wasm text engine unavailable');
  const counts = changeCounts(gateway.compareVersions(current, version) as VersionComparison);
  if (!counts.hasChanges) return { hasChanges: false, message: say('identical') };
  const { added, removed, changed } = counts;
  return { hasChanges: true, message: say('lineChanges', { added, removed, changed }) };
}

async function confirmed(question: string): Promise<boolean> {
  if (typeof window.customConfirm === 'function') return window.customConfirm(question.replace(/\n/g, '<br>'));
  return window.confirm(question);
}

function liveOrStoredText(fileId: string, stored: string): string {
  if (fileId !== window.currentFileId || typeof window.getCurrentEditorContent !== 'function') return stored;
  return window.getCurrentEditorContent(fileId, stored);
}

async function restoreOnServer(filename: string, versionId: number): Promise<void> {
  if (!window.currentUser) return;
  const answer = await restoreVersionOnServer(filename, versionId);
  if (answer.code !== 200) window.showMessage?.(say('serverRestoreFailed'), 'warning');
}

/**
 * Replaces a document's text with a version after two confirmations (the second shows the change
 * summary). The service restores first; when it refuses, the device still restores and the
 * document stays unsynced for the next synchronisation.
 */
export async function restoreFromHistory(filename: string, versionId: number, content: string, fileId: string): Promise<void> {
  try {
    if (!(await confirmed(say('restoreQuestion')))) return;
    window.showMessage?.(say('restoring'), 'info');
    const stored = window.files.find((item) => item.id === fileId);
    const current = liveOrStoredText(fileId, stored?.content ?? '');
    const summary = summarizeVersionChange(current, content);
    if (!summary.hasChanges) {
      window.showMessage?.(say('noRestoreNeeded'), 'info');
      return;
    }
    if (!(await confirmed(say('restoreSummary', { summary: summary.message })))) return;
    await restoreOnServer(filename, versionId);
    const entry = window.files.find((item) => item.id === fileId);
    if (!entry) throw new Error(say('fileNotFound'));
    entry.content = content;
    entry.lastModified = Date.now();
    entry.isSynced = !window.currentUser;
    storeLibrary();
    if (fileId === window.currentFileId) {
      window.setEditorContentForFile?.(fileId, content);
      window.showMessage?.(say('restored', { id: versionId }), 'success');
      window.unsavedChanges[fileId] = true;
      setTimeout(() => void window.saveCurrentFile?.(true), SAVE_AFTER_RESTORE_MS);
    }
    closeHistoryDialog();
    void window.loadFiles?.();
    if (window.currentUser) setTimeout(() => void window.syncFileToServer?.(fileId), SEND_AFTER_RESTORE_MS);
  } catch (error) {
    console.error('恢复失败', error);
    window.showMessage?.(say('restoreFailed') + errorMessage(error), 'error');
  }
}

/** Deletes one version after confirmation, then shows the history again. */
export function deleteHistoryVersion(filename: string, versionId: number, _historyId: unknown, fileId: string): void {
  confirmLayer({
    heading: say('deleteHeading'),
    body: [paragraph(say('deleteQuestion')), paragraph(say('fileLabel') + filename)],
    confirmText: say('confirmDelete'),
    busyText: say('deleting'),
    onConfirm: async () => {
      try {
        const answer = await deleteVersionsOnServer(filename, versionId);
        if (answer.code !== 200) throw new Error(typeof answer.message === 'string' && answer.message ? answer.message : say('deleteFailedReason'));
      } catch (error) {
        window.showMessage?.(say('deleteFailed') + errorMessage(error), 'error');
        return false;
      }
      window.showMessage?.(say('deleted', { id: versionId }), 'success');
      closeHistoryDialog();
      setTimeout(() => void showHistoryModal(fileId, filename), REOPEN_AFTER_DELETE_MS);
      return true;
    },
  });
}
