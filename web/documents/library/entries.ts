// Library entries: the record of one document or folder, and the rules for reading one from
// storage. Older libraries stored entries without a type, and documents opened from disk must
// never look synchronised after a reload.

/** One document or folder of the library. */
export interface FileEntry {
  readonly id: string;
  /** The full path, segments joined by "/": the identity towards the service. */
  readonly name: string;
  readonly type: 'file' | 'folder';
  readonly content?: string;
  readonly lastModified?: number;
  readonly isSynced?: boolean;
  readonly order?: number;
  readonly isExternalLocal?: boolean;
  readonly localFilePath?: string;
  readonly localFileMode?: string;
}

export const ORDERS_FILE_NAME = '.quillory_orders';

export function isOrdersFile(entry: Pick<FileEntry, 'name'> | null | undefined): boolean {
  return entry?.name === ORDERS_FILE_NAME;
}

/** A document the user may see and open: not a folder and not the order file. */
export function isVisibleDocument(entry: FileEntry | null | undefined): entry is FileEntry {
  return !!entry && entry.type === 'file' && !isOrdersFile(entry);
}

/** A document whose copy lives on the service (not a file opened from disk). */
export function isMirroredDocument(entry: FileEntry): boolean {
  return entry.type === 'file' && !entry.isExternalLocal;
}

/**
 * One stored record ready for use, or null when it cannot be an entry (no id or no name). A
 * missing type reads as a document; an external local document is unsynced and gets a mode
 * ("electron" with the host bridge, else "browser-file").
 */
export function normaliseStoredEntry(item: unknown, hasHostBridge: boolean): FileEntry | null {
  if (!item || typeof item !== 'object') return null;
  const record = item as Record<string, unknown>;
  if (typeof record.id !== 'string' || !record.id || typeof record.name !== 'string') return null;
  const type = record.type === 'folder' ? 'folder' : 'file';
  const entry = { ...record, type, content: typeof record.content === 'string' ? record.content : '' } as FileEntry &
    Record<string, unknown>;
  if (!entry.isExternalLocal) return entry;
  return {
    ...entry,
    isSynced: false,
    localFileMode: entry.localFileMode || (hasHostBridge ? 'electron' : 'browser-file'),
  };
}

/** Every usable record of a stored list, in order; the rest are counted as unreadable. */
export function normaliseStoredEntries(
  stored: readonly unknown[],
  hasHostBridge: boolean,
): { entries: FileEntry[]; unreadable: unknown[] } {
  const entries: FileEntry[] = [];
  const unreadable: unknown[] = [];
  for (const item of stored) {
    const entry = normaliseStoredEntry(item, hasHostBridge);
    if (entry) entries.push(entry);
    else unreadable.push(item);
  }
  return { entries, unreadable };
}

/** The document to open at start, or null (setting `defaultFileOpening`). */
export function chooseStartDocument(
  entries: readonly FileEntry[],
  opening: unknown,
  lastOpenedId: string | null,
): FileEntry | null {
  if (opening === 'fileList') return null;
  if (opening !== 'firstFile' && lastOpenedId !== null) {
    const last = entries.find((entry) => entry.id === lastOpenedId);
    if (isVisibleDocument(last)) return last;
  }
  return entries.find(isVisibleDocument) ?? null;
}
