// Local storage of the library. Every change rewrites the whole array; unlike preferences, a
// refused write (quota) is raised, so the operation stops and the user learns the save failed.

import { readStored, writeStored } from '../../shell/storage';

export const LIBRARY_KEY = 'vditor_files';
export const LAST_OPENED_KEY = 'vditor_last_opened_file';

/** Writes `files` whole; throws when the browser refuses the write. */
export function storeLibrary(): void {
  window.localStorage.setItem(LIBRARY_KEY, JSON.stringify(window.files));
}

/** The stored array; a missing key gives []. Text that does not parse throws (start-up reports it). */
export function readStoredLibrary(): unknown[] {
  const text = readStored(LIBRARY_KEY);
  if (text === null) return [];
  const value: unknown = JSON.parse(text);
  if (!Array.isArray(value)) throw new Error(`${LIBRARY_KEY} is not a list of documents`);
  return value;
}

export function rememberLastOpened(id: string): void {
  writeStored(LAST_OPENED_KEY, id);
}

export function lastOpenedId(): string | null {
  return readStored(LAST_OPENED_KEY);
}
