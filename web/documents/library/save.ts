// Saving the open document on the device, and the auto-save timer that edits restart.
// What happens after the local save (mirroring to the service) belongs to the sync module:
// when it publishes `syncAfterLocalSave`, the save hands over to it; a guest's save ends here.

import { getCurrentEditorContent } from './editorContent';
import { isLongFileActiveFor } from './longFile';
import { storeLibrary } from './store';

const AUTO_SAVE_DELAY_MS = 1000;
const MOBILE_AUTO_SAVE_DELAY_MS = 2500;

/** Attachment addresses shown in the editor go back to their stored "local://" form. */
function storableText(text: string): string {
  const images = window.LocalImageManager;
  if (typeof images?.convertBlobToLocal !== 'function') return text;
  try {
    return images.convertBlobToLocal(text);
  } catch (error) {
    console.error('Failed to convert blob images to local:', error);
    return text;
  }
}

function finishGuestSave(id: string, text: string): void {
  window.lastSyncedContent[id] = text;
}

/**
 * Stores the open document's live text in its entry and the library, and clears its unsaved
 * flag. `explicit` is false for auto-save and opening another document, true otherwise.
 */
export async function saveCurrentFile(explicit: boolean = true): Promise<void> {
  const id = window.currentFileId;
  if (!id) return;
  if (!window.vditor && !isLongFileActiveFor(id)) return;
  const entry = window.files.find((item) => item.id === id);
  if (!entry || entry.type !== 'file') return;

  const text = storableText(getCurrentEditorContent(id, entry.content ?? ''));
  const changed = text !== (entry.content ?? '');
  entry.content = text;
  entry.lastModified = Date.now();
  storeLibrary();
  delete window.unsavedChanges[id];

  if (window.sharedDocState?.ownerFileId === id && typeof window.scheduleSharedDocSync === 'function') {
    window.scheduleSharedDocSync();
    return;
  }
  window.draftRecovery?.clearDraft?.();
  if (entry.isExternalLocal && typeof window.writeExternalLocalFile === 'function') {
    // A file on disk that could not be written keeps its unsynced state for the next save.
    if ((await window.writeExternalLocalFile(entry, text, explicit)) === false) return;
  }
  if (typeof window.syncAfterLocalSave === 'function') {
    await window.syncAfterLocalSave(id, entry, text, explicit, changed);
    return;
  }
  finishGuestSave(id, text);
}

export function clearAutoSave(): void {
  if (window.autoSaveTimer !== null) clearTimeout(window.autoSaveTimer);
  window.autoSaveTimer = null;
}

/** Restarts the one-shot auto-save: 1000 ms after the last edit, 2500 ms in the mobile editor. */
export function startAutoSave(): void {
  clearAutoSave();
  const delay = window.isMobileEditorEnvironment ? MOBILE_AUTO_SAVE_DELAY_MS : AUTO_SAVE_DELAY_MS;
  window.autoSaveTimer = setTimeout(() => {
    window.autoSaveTimer = null;
    Promise.resolve(window.saveCurrentFile?.(false)).catch((error: unknown) => console.error('自动保存失败:', error));
  }, delay);
}
