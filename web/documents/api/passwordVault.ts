// The account password at rest: sealed with AES-GCM under a key that WebCrypto creates as
// non-extractable and IndexedDB keeps. Local storage then holds only ciphertext, which is
// useless once copied off this browser profile; the key itself can be used but never read.

import { inTransaction, openDatabase, requestResult } from '../../shell/idb';
import { DATABASES } from '../../shell/storageKeys';

export interface SealedSecret {
  iv: string;
  data: string;
}

const DATABASE = DATABASES.accountKeys;
const STORE = DATABASE.stores.keys;
const KEY_NAME = 'storedPassword';
const IV_BYTES = 12;

function openKeyDatabase(): Promise<IDBDatabase> {
  return openDatabase(DATABASE.name, DATABASE.version, (database) => {
    if (!database.objectStoreNames.contains(STORE)) database.createObjectStore(STORE);
  });
}

async function storedKey(database: IDBDatabase): Promise<CryptoKey | undefined> {
  const value: unknown = await inTransaction(database, STORE, 'readonly', (transaction) =>
    requestResult(transaction.objectStore(STORE).get(KEY_NAME)),
  );
  return value instanceof CryptoKey ? value : undefined;
}

async function loadOrCreateKey(): Promise<CryptoKey> {
  const database = await openKeyDatabase();
  try {
    const existing = await storedKey(database);
    if (existing) return existing;
    const key = await crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false, ['encrypt', 'decrypt']);
    // `add` fails if another tab stored a key meanwhile; then that one is the key of record.
    try {
      await inTransaction(database, STORE, 'readwrite', (transaction) => {
        transaction.objectStore(STORE).add(key, KEY_NAME);
      });
      return key;
    } catch {
      const winner = await storedKey(database);
      if (winner) return winner;
      throw new Error('The password key could not be stored');
    }
  } finally {
    database.close();
  }
}

let keyPromise: Promise<CryptoKey> | null = null;

function vaultKey(): Promise<CryptoKey> {
  keyPromise ??= loadOrCreateKey().catch((error: unknown) => {
    keyPromise = null;
    throw error;
  });
  return keyPromise;
}

/** WebCrypto exists only in secure contexts (https, the desktop program, this machine). */
export function canSealSecrets(): boolean {
  return typeof crypto !== 'undefined' && !!crypto.subtle && typeof indexedDB !== 'undefined';
}

function toBase64(bytes: Uint8Array): string {
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary);
}

function fromBase64(text: string): Uint8Array<ArrayBuffer> {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let index = 0; index < binary.length; index += 1) bytes[index] = binary.charCodeAt(index);
  return bytes;
}

/** Encrypts the text under the vault key; rejects when WebCrypto or IndexedDB is unavailable. */
export async function sealSecret(secret: string): Promise<SealedSecret> {
  const key = await vaultKey();
  const iv = crypto.getRandomValues(new Uint8Array(IV_BYTES));
  const data = await crypto.subtle.encrypt({ name: 'AES-GCM', iv }, key, new TextEncoder().encode(secret));
  return { iv: toBase64(iv), data: toBase64(new Uint8Array(data)) };
}

/** Decrypts a sealed text; rejects when it was sealed elsewhere or has been tampered with. */
export async function openSecret(sealed: SealedSecret): Promise<string> {
  const key = await vaultKey();
  const plain = await crypto.subtle.decrypt(
    { name: 'AES-GCM', iv: fromBase64(sealed.iv) },
    key,
    fromBase64(sealed.data),
  );
  return new TextDecoder().decode(plain);
}

export function isSealedSecret(value: unknown): value is SealedSecret {
  if (!value || typeof value !== 'object') return false;
  const { iv, data } = value as Record<string, unknown>;
  return typeof iv === 'string' && typeof data === 'string';
}
