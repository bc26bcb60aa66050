// Library entries as read from storage. Older libraries stored entries without a type, and
// documents opened from disk must never look synchronised after a reload.

import type { FileEntry } from '../../globals';

export const ORDERS_FILE_NAME = '.quillory_orders';

export function isOrdersFile(entry: Pick<FileEntry, 'name'> | null | undefined): boolean {
  return entry?.name === ORDERS_FILE_NAME;
}

/** A document the user may see and open: not a folder and not the order file. */
export function isVisibleDocument(entry: FileEntry | null | undefined): entry is FileEntry {
  return !!entry && entry.type === 'file' && !isOrdersFile(entry);
}

/**
 * Answers the entries ready for use: a missing type reads as a document; an external local
 * document is unsynced and gets a mode ("electron" with the host bridge, else "browser-file").
 */
export function normaliseStoredEntries(stored: unknown[], hasHostBridge: boolean): FileEntry[] {
  return stored
    .filter((item): item is FileEntry => !!item && typeof item === 'object')
    .map((item) => {
      const entry: FileEntry = { ...item, type: item.type === 'folder' ? 'folder' : 'file' };
      if (entry.isExternalLocal) {
        entry.isSynced = false;
        if (!entry.localFileMode) entry.localFileMode = hasHostBridge ? 'electron' : 'browser-file';
      }
      return entry;
    });
}

/** The document to open at start, or null (setting `defaultFileOpening`). */
export function chooseStartDocument(entries: FileEntry[], opening: unknown, lastOpenedId: string | null): FileEntry | null {
  if (opening === 'fileList') return null;
  if (opening !== 'firstFile' && lastOpenedId !== null) {
    const last = entries.find((entry) => entry.id === lastOpenedId);
    if (isVisibleDocument(last)) return last;
  }
  return entries.find(isVisibleDocument) ?? null;
}
