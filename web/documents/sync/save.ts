// Saving the open document: on the device first (the save counts once the write committed), then
// on the service for a signed-in user. The auto-save timer that edits restart lives here too.

import { onEditorInput } from '../../shell/editor/changeHook';
import { text } from '../../shell/i18n/lookup';
import { interfaceMode } from '../../shell/settings/interfaceMode';
import { currentUser } from '../api/storedUser';
import { createHistoryVersion } from '../history/versions';
import { writeExternalLocalFile } from '../localFiles/writeBack';
import { getCurrentEditorContent } from '../library/editorContent';
import { isLongFileActiveFor } from '../library/longFile';
import { libraryFlushed } from '../library/persistence';
import { currentEntry, dispatch, libraryState } from '../library/store';
import { loadFilesFromServer } from './fullLoad';
import { syncEntry } from './syncFile';
import { hasEditor } from '../../shell/editor/component';

const AUTO_SAVE_DELAY_MS = 1000;
const MOBILE_AUTO_SAVE_DELAY_MS = 2500;

/** Where a save left the text. */
export type SaveOutcome =
  /** Nothing to save (no open document, or no editor). */
  | 'nothing'
  /** Stored on the device; a guest's text, or a document opened from disk. */
  | 'device'
  /** Stored on the device and on the service. */
  | 'service'
  /** Stored on the device, waiting to be sent (offline, or a conflict to settle). */
  | 'pending';

/** Attachment addresses shown in the editor go back to their stored "local://" form. */
function storableText(value: string): string {
  const images = window.LocalImageManager;
  if (typeof images?.convertBlobToLocal !== 'function') return value;
  try {
    return images.convertBlobToLocal(value);
  } catch (error) {
    console.error('Failed to convert blob images to local:', error);
    return value;
  }
}

async function sendAfterLocalSave(
  id: string,
  name: string,
  savedText: string,
  explicit: boolean,
): Promise<SaveOutcome> {
  let outcome;
  try {
    outcome = await syncEntry(id, !explicit);
  } catch {
    // Kept pending: the auto-sync and the next full load send it again.
    return 'pending';
  }
  if (outcome === 'conflict' && explicit) {
    // Both sides changed it: the full load raises the conflict dialog for this document.
    await loadFilesFromServer(name);
    return libraryState().pending[id] ? 'pending' : 'service';
  }
  if (outcome !== 'stored' && outcome !== 'taken') return outcome === 'removed' ? 'device' : 'pending';
  // The service keeps a version only when the text differs from its newest one.
  if (explicit)
    await createHistoryVersion(name, savedText).catch((error: unknown) => console.error('创建历史版本失败', error));
  return 'service';
}

/**
 * Stores the open document's live text on the device and, for a signed-in user, on the service.
 * `explicit` is false for auto-save and opening another document. Throws when the device refused
 * the write (the document then stays marked unsaved and the user was told).
 */
export async function saveCurrentFile(explicit = true): Promise<SaveOutcome> {
  const entry = currentEntry();
  if (!entry || entry.type !== 'file') return 'nothing';
  if (!hasEditor() && !isLongFileActiveFor(entry.id)) return 'nothing';
  const savedText = storableText(getCurrentEditorContent(entry.id, entry.content ?? ''));
  const mirrored = !!currentUser() && !entry.isExternalLocal;
  dispatch({ type: 'save', id: entry.id, content: savedText, at: Date.now() });
  if (mirrored) dispatch({ type: 'markPending', ids: [entry.id], pending: true });
  if (!(await libraryFlushed())) throw new Error(text('librarySaveFailedShort', '无法保存到本设备'));

  if (window.sharedDocState?.ownerFileId === entry.id && typeof window.scheduleSharedDocSync === 'function') {
    window.scheduleSharedDocSync();
    return 'device';
  }
  if (entry.isExternalLocal) {
    await writeExternalLocalFile(entry, savedText, explicit);
    return 'device';
  }
  if (!mirrored) return 'device';
  return sendAfterLocalSave(entry.id, entry.name, savedText, explicit);
}

let autoSaveTimer: ReturnType<typeof setTimeout> | null = null;

/** The pending auto-save, or null when none is armed. */
export function pendingAutoSave(): ReturnType<typeof setTimeout> | null {
  return autoSaveTimer;
}

/** Typing marks the open document unsaved and restarts the auto-save. */
export function installAutoSave(): () => void {
  return onEditorInput(() => {
    const id = libraryState().currentFileId;
    if (!id) return;
    dispatch({ type: 'edit', id });
    startAutoSave();
  });
}

export function clearAutoSave(): void {
  if (autoSaveTimer !== null) clearTimeout(autoSaveTimer);
  autoSaveTimer = null;
}

/** Restarts the one-shot auto-save: 1000 ms after the last edit, 2500 ms in the mobile editor. */
export function startAutoSave(): void {
  clearAutoSave();
  const delay = interfaceMode() === 'mobile' ? MOBILE_AUTO_SAVE_DELAY_MS : AUTO_SAVE_DELAY_MS;
  autoSaveTimer = setTimeout(() => {
    autoSaveTimer = null;
    saveCurrentFile(false).catch((error: unknown) => console.error('自动保存失败:', error));
  }, delay);
}
