// IndexedDBManager: the device's store of resource bytes (cached resources under their address,
// attachments kept on the device under "local://" keys). One connection per page.

import { inTransaction, openDatabase, requestResult } from '../../shell/idb';
import { DATABASES } from '../../shell/storageKeys';

const DATABASE = DATABASES.resources;
const STORE = DATABASE.stores.files;

export interface StoredResource {
  url: string;
  data: ArrayBuffer;
  contentType: string;
  lastModified: number;
  etag: string | null;
  createdAt: number;
}

function createStore(database: IDBDatabase): void {
  if (database.objectStoreNames.contains(STORE)) return;
  const store = database.createObjectStore(STORE, { keyPath: 'url' });
  store.createIndex('url', 'url', { unique: true });
  store.createIndex('lastModified', 'lastModified', { unique: false });
  store.createIndex('etag', 'etag', { unique: false });
  store.createIndex('contentType', 'contentType', { unique: false });
}

export class IndexedDBManager {
  private opening: Promise<IDBDatabase> | null = null;

  /** The open database; opened (and created or upgraded) on the first call only. */
  initDB(): Promise<IDBDatabase> {
    this.opening ??= openDatabase(DATABASE.name, DATABASE.version, createStore).catch((error: unknown) => {
      // A failed open (blocked, private mode) may succeed later; do not keep the failure.
      this.opening = null;
      throw error;
    });
    return this.opening;
  }

  private async run<T>(mode: IDBTransactionMode, operation: (store: IDBObjectStore) => IDBRequest<T>): Promise<T> {
    return inTransaction(await this.initDB(), STORE, mode, (transaction) =>
      requestResult(operation(transaction.objectStore(STORE))),
    );
  }

  /** Writes (replaces) the record of `url`; `lastModified` defaults to now, `etag` to null. */
  async saveFile(
    url: string,
    data: ArrayBuffer,
    contentType: string,
    lastModified?: number,
    etag: string | null = null,
  ): Promise<void> {
    const now = Date.now();
    const record: StoredResource = { url, data, contentType, lastModified: lastModified ?? now, etag, createdAt: now };
    await this.run('readwrite', (store) => store.put(record));
  }

  async getFile(url: string): Promise<StoredResource | undefined> {
    return this.run('readonly', (store) => store.get(url) as IDBRequest<StoredResource | undefined>);
  }

  async deleteFile(url: string): Promise<void> {
    await this.run('readwrite', (store) => store.delete(url));
  }

  async clearAll(): Promise<void> {
    await this.run('readwrite', (store) => store.clear());
  }

  async getAllFiles(): Promise<StoredResource[]> {
    return this.run('readonly', (store) => store.getAll() as IDBRequest<StoredResource[]>);
  }

  createBlobURL(data: BlobPart, contentType: string): string {
    return URL.createObjectURL(new Blob([data], { type: contentType }));
  }

  revokeBlobURL(url: string): void {
    URL.revokeObjectURL(url);
  }
}
