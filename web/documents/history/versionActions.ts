// What the buttons of a version row do: preview it against the document, restore it after a
// summary of what changes, or delete it. Each answers what happened; the history dialog decides
// what to show next.

import { textEngine } from '../../engine/gateway';
import { errorMessage } from '../../shell/errors';
import { customConfirm, showMessage } from '../../shell/messages';
import { currentUser } from '../api/storedUser';
import { showComparison } from '../compare/comparisonView';
import { liveText, setEditorContentForFile } from '../library/editorContent';
import { dispatch, findByName, findEntry, libraryState } from '../library/store';
import { saveCurrentFile } from '../sync/save';
import { syncFileToServer } from '../sync/syncFile';
import { changeCounts, type VersionComparison } from './diffModel';
import { confirmLayer, paragraph } from './layer';
import { say } from './texts';
import { deleteVersionsOnServer, restoreVersionOnServer } from './versions';

const SAVE_AFTER_RESTORE_MS = 1000;
const SEND_AFTER_RESTORE_MS = 2000;

function formatTime(timestamp: unknown): string {
  const time = typeof timestamp === 'number' ? timestamp : Date.parse(String(timestamp));
  return Number.isFinite(time) ? new Date(time).toLocaleString() : String(timestamp ?? '');
}

/** Shows the version on the left and the document's stored text on the right. */
export function previewHistoryVersion(filename: string, versionId: number, content: string, timestamp: unknown): void {
  showComparison({
    subject: filename,
    before: content,
    after: findByName(filename)?.content ?? '',
    leftLabel: say('historyVersion') + versionId,
    rightLabel: say('currentVersion'),
    leftTime: formatTime(timestamp),
    rightTime: say('currentVersion'),
    hint: say('foldedHint'),
  });
}

/** The change from `current` to `version` in one line; throws when the engine cannot compare. */
export function summarizeVersionChange(current: string, version: string): { hasChanges: boolean; message: string } {
  const counts = changeCounts(textEngine.compareVersions(current, version) as VersionComparison);
  if (!counts.hasChanges) return { hasChanges: false, message: say('identical') };
  const { added, removed, changed } = counts;
  return { hasChanges: true, message: say('lineChanges', { added, removed, changed }) };
}

const confirmed = (question: string) => customConfirm(question.replace(/\n/g, '<br>'));

async function restoreOnServer(filename: string, versionId: number): Promise<void> {
  if (!currentUser()) return;
  const answer = await restoreVersionOnServer(filename, versionId);
  if (!answer.ok) showMessage(say('serverRestoreFailed'), 'warning');
}

/**
 * Replaces a document's text with a version after two confirmations (the second shows the change
 * summary). The service restores first; when it refuses, the device still restores and the
 * document stays unsynced for the next synchronisation. Answers whether it restored.
 */
export async function restoreFromHistory(
  filename: string,
  versionId: number,
  content: string,
  fileId: string,
): Promise<boolean> {
  try {
    if (!(await confirmed(say('restoreQuestion')))) return false;
    showMessage(say('restoring'), 'info');
    const stored = findEntry(fileId);
    const summary = summarizeVersionChange(stored ? liveText(stored) : '', content);
    if (!summary.hasChanges) {
      showMessage(say('noRestoreNeeded'), 'info');
      return false;
    }
    if (!(await confirmed(say('restoreSummary', { summary: summary.message })))) return false;
    await restoreOnServer(filename, versionId);
    if (!findEntry(fileId)) throw new Error(say('fileNotFound'));
    dispatch({
      type: 'update',
      patches: { [fileId]: { content, lastModified: Date.now(), isSynced: !currentUser() } },
    });
    if (fileId === libraryState().currentFileId) {
      setEditorContentForFile(fileId, content);
      showMessage(say('restored', { id: versionId }), 'success');
      dispatch({ type: 'edit', id: fileId });
      setTimeout(() => void saveCurrentFile(true).catch(() => undefined), SAVE_AFTER_RESTORE_MS);
    }
    if (currentUser()) setTimeout(() => void syncFileToServer(fileId).catch(() => undefined), SEND_AFTER_RESTORE_MS);
    return true;
  } catch (error) {
    console.error('恢复失败', error);
    showMessage(say('restoreFailed') + errorMessage(error), 'error');
    return false;
  }
}

/** Deletes one version after confirmation; answers whether it was deleted. */
export function deleteHistoryVersion(filename: string, versionId: number): Promise<boolean> {
  return confirmLayer({
    heading: say('deleteHeading'),
    body: [paragraph(say('deleteQuestion')), paragraph(say('fileLabel') + filename)],
    confirmText: say('confirmDelete'),
    busyText: say('deleting'),
    onConfirm: async () => {
      try {
        const answer = await deleteVersionsOnServer(filename, versionId);
        if (!answer.ok) throw new Error(answer.message || say('deleteFailedReason'));
      } catch (error) {
        showMessage(say('deleteFailed') + errorMessage(error), 'error');
        return false;
      }
      showMessage(say('deleted', { id: versionId }), 'success');
      return true;
    },
  });
}
