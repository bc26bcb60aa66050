// The library on the device: IndexedDB, one record per document or folder, one per document's
// sync state, and a few named values. A write carries only what changed and runs in one
// transaction, so a save costs the size of the document, not of the library.

import { inTransaction, openDatabase, requestResult } from '../../shell/idb';
import { DATABASES } from '../../shell/storageKeys';
import { normaliseStoredEntry, type FileEntry } from './entries';
import type { StoredLibrary } from './state';

const LIBRARY = DATABASES.library;
const STORES = LIBRARY.stores;
const META_SYNC_ACCOUNT = 'syncAccount';
const META_DELETIONS = 'deletions';
const META_MIGRATED = 'migratedFromLocalStorage';
// The draft store holds one record: the open document's latest unsaved text.
const DRAFT_KEY = 'current';

/** One document's sync state: the text last agreed with the service, and the pending mark. */
export interface SyncRecord {
  id: string;
  base?: string;
  /** The service's time of the base copy. */
  baseModified?: number;
  pending?: true;
}

/**
 * How a document or folder is kept: the entry, and its position in the library, which the
 * database's own key order would lose (the first document, the tree's tie order).
 */
interface EntryRecord {
  position: number;
  entry: FileEntry;
}

/** What one write changes; `syncAccount` and `deletions` undefined leave them as they are. */
export interface LibraryWrite {
  putEntries: readonly FileEntry[];
  deleteEntries: readonly string[];
  putSync: readonly SyncRecord[];
  deleteSync: readonly string[];
  syncAccount?: string | null;
  deletions?: Readonly<Record<string, string | null>>;
}

function createStores(database: IDBDatabase): void {
  const names = database.objectStoreNames;
  if (!names.contains(STORES.entries)) database.createObjectStore(STORES.entries, { keyPath: 'entry.id' });
  if (!names.contains(STORES.sync)) database.createObjectStore(STORES.sync, { keyPath: 'id' });
  if (!names.contains(STORES.drafts)) database.createObjectStore(STORES.drafts);
  if (!names.contains(STORES.meta)) database.createObjectStore(STORES.meta);
  if (!names.contains(STORES.unreadable)) database.createObjectStore(STORES.unreadable, { autoIncrement: true });
}

let opening: Promise<IDBDatabase> | null = null;

/** The open library database; a failed open is forgotten so a later call may succeed. */
export function libraryDatabase(): Promise<IDBDatabase> {
  opening ??= openDatabase(LIBRARY.name, LIBRARY.version, createStores).then(
    (database) => {
      // Another tab upgrading the database asks this one to let go; the next call reopens.
      database.onversionchange = () => {
        database.close();
        opening = null;
      };
      return database;
    },
    (error: unknown) => {
      opening = null;
      throw error;
    },
  );
  return opening;
}

export function isWriteEmpty(write: LibraryWrite): boolean {
  return (
    !write.putEntries.length &&
    !write.deleteEntries.length &&
    !write.putSync.length &&
    !write.deleteSync.length &&
    write.syncAccount === undefined &&
    write.deletions === undefined
  );
}

/** Applies one write in one transaction; resolves once it has committed. */
export async function writeLibrary(write: LibraryWrite, positionOf: (id: string) => number): Promise<void> {
  await inTransaction(
    await libraryDatabase(),
    [STORES.entries, STORES.sync, STORES.meta],
    'readwrite',
    (transaction) => {
      const entries = transaction.objectStore(STORES.entries);
      const sync = transaction.objectStore(STORES.sync);
      for (const entry of write.putEntries)
        entries.put({ position: positionOf(entry.id), entry } satisfies EntryRecord);
      for (const id of write.deleteEntries) entries.delete(id);
      for (const record of write.putSync) sync.put(record);
      for (const id of write.deleteSync) sync.delete(id);
      if (write.syncAccount !== undefined)
        transaction.objectStore(STORES.meta).put(write.syncAccount, META_SYNC_ACCOUNT);
      if (write.deletions !== undefined) transaction.objectStore(STORES.meta).put(write.deletions, META_DELETIONS);
    },
  );
}

export interface ReadLibrary {
  stored: StoredLibrary;
  /** Each entry's position, for the writes that follow. */
  positions: Map<string, number>;
  /** Records that could not be entries; they were moved to the store of unreadable records. */
  unreadable: number;
}

function syncMaps(
  records: readonly unknown[],
  ids: ReadonlySet<string>,
): Pick<StoredLibrary, 'synced' | 'syncedAt' | 'pending'> {
  const synced: Record<string, string> = {};
  const syncedAt: Record<string, number> = {};
  const pending: Record<string, true> = {};
  for (const record of records as SyncRecord[]) {
    if (!record || typeof record.id !== 'string' || !ids.has(record.id)) continue;
    if (typeof record.base === 'string') synced[record.id] = record.base;
    if (typeof record.baseModified === 'number') syncedAt[record.id] = record.baseModified;
    if (record.pending === true) pending[record.id] = true;
  }
  return { synced, syncedAt, pending };
}

function readDeletions(value: unknown): Record<string, string | null> {
  if (!value || typeof value !== 'object') return {};
  return Object.fromEntries(
    Object.entries(value).filter(([, base]) => base === null || typeof base === 'string'),
  ) as Record<string, string | null>;
}

/** Moves records that cannot be entries aside, so no later write can replace them unseen. */
async function setAside(
  database: IDBDatabase,
  keys: readonly IDBValidKey[],
  records: readonly unknown[],
): Promise<void> {
  if (keys.length === 0) return;
  await inTransaction(database, [STORES.entries, STORES.unreadable], 'readwrite', (transaction) => {
    keys.forEach((key, index) => {
      transaction.objectStore(STORES.unreadable).add({ key, record: records[index] });
      transaction.objectStore(STORES.entries).delete(key);
    });
  });
}

/** Everything the device keeps of the library. */
export async function readLibrary(hasHostBridge: boolean): Promise<ReadLibrary> {
  const database = await libraryDatabase();
  const [keys, records, syncRecords, account, deletions] = await inTransaction(
    database,
    [STORES.entries, STORES.sync, STORES.meta],
    'readonly',
    (transaction) =>
      Promise.all([
        requestResult(transaction.objectStore(STORES.entries).getAllKeys()),
        requestResult(transaction.objectStore(STORES.entries).getAll()),
        requestResult(transaction.objectStore(STORES.sync).getAll()),
        requestResult(transaction.objectStore(STORES.meta).get(META_SYNC_ACCOUNT)),
        requestResult(transaction.objectStore(STORES.meta).get(META_DELETIONS)),
      ]),
  );
  const kept: EntryRecord[] = [];
  const badKeys: IDBValidKey[] = [];
  const badRecords: unknown[] = [];
  records.forEach((record, index) => {
    const { position, entry: stored } = (record ?? {}) as Partial<EntryRecord>;
    const entry = normaliseStoredEntry(stored, hasHostBridge);
    if (entry) kept.push({ position: typeof position === 'number' ? position : Number.MAX_SAFE_INTEGER, entry });
    else {
      badKeys.push(keys[index]!);
      badRecords.push(record);
    }
  });
  await setAside(database, badKeys, badRecords);
  kept.sort((a, b) => a.position - b.position);
  const files = kept.map((record) => record.entry);
  const ids = new Set(files.map((entry) => entry.id));
  return {
    stored: {
      files,
      ...syncMaps(syncRecords, ids),
      deletions: readDeletions(deletions),
      syncAccount: typeof account === 'string' ? account : null,
    },
    positions: new Map(kept.map((record, index) => [record.entry.id, index])),
    unreadable: badKeys.length,
  };
}

export async function wasMigrated(): Promise<boolean> {
  const database = await libraryDatabase();
  const value = await inTransaction(database, STORES.meta, 'readonly', (transaction) =>
    requestResult(transaction.objectStore(STORES.meta).get(META_MIGRATED)),
  );
  return value === true;
}

/**
 * Stores a library read from the old local-storage keys, with its pending marks, and notes that
 * the move is done, all in one transaction: the old keys may be removed once this resolves.
 */
export async function storeMigratedLibrary(
  files: readonly FileEntry[],
  pending: Readonly<Record<string, true>>,
  unreadable: readonly unknown[],
  syncAccount: string | null,
): Promise<void> {
  await inTransaction(
    await libraryDatabase(),
    [STORES.entries, STORES.sync, STORES.meta, STORES.unreadable],
    'readwrite',
    (transaction) => {
      files.forEach((entry, position) =>
        transaction.objectStore(STORES.entries).put({ position, entry } satisfies EntryRecord),
      );
      for (const id of Object.keys(pending))
        transaction.objectStore(STORES.sync).put({ id, pending: true } satisfies SyncRecord);
      for (const record of unreadable) transaction.objectStore(STORES.unreadable).add({ key: null, record });
      if (syncAccount !== null) transaction.objectStore(STORES.meta).put(syncAccount, META_SYNC_ACCOUNT);
      transaction.objectStore(STORES.meta).put(true, META_MIGRATED);
    },
  );
}

/** The draft backup: one record for the open document, replaced as the user types. */
export async function writeDraftRecord(draft: unknown): Promise<void> {
  await inTransaction(await libraryDatabase(), STORES.drafts, 'readwrite', (transaction) => {
    transaction.objectStore(STORES.drafts).put(draft, DRAFT_KEY);
  });
}

export async function readDraftRecord(): Promise<unknown> {
  const database = await libraryDatabase();
  return inTransaction(database, STORES.drafts, 'readonly', (transaction) =>
    requestResult(transaction.objectStore(STORES.drafts).get(DRAFT_KEY)),
  );
}

export async function deleteDraftRecord(): Promise<void> {
  await inTransaction(await libraryDatabase(), STORES.drafts, 'readwrite', (transaction) => {
    transaction.objectStore(STORES.drafts).delete(DRAFT_KEY);
  });
}
