// Local storage of the library. Every change rewrites the whole array; unlike preferences, a
// refused write (quota) is raised, so the operation stops and the user learns the save failed.

import { readStored, writeStored } from '../../shell/storage';

export const LIBRARY_KEY = 'vditor_files';
export const LAST_OPENED_KEY = 'vditor_last_opened_file';

/** Writes `files` whole; throws when the browser refuses the write. */
export function storeLibrary(): void {
  window.localStorage.setItem(LIBRARY_KEY, JSON.stringify(window.files));
}

export const UNREADABLE_LIBRARY_KEY = 'vditor_files_unreadable';

/**
 * The stored array; a missing key gives []. Text that is not a list throws (start-up reports it)
 * after keeping a copy under its own key, because the next change would rewrite the library.
 */
export function readStoredLibrary(): unknown[] {
  const text = readStored(LIBRARY_KEY);
  if (text === null) return [];
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    value = undefined;
  }
  if (Array.isArray(value)) return value;
  writeStored(UNREADABLE_LIBRARY_KEY, text);
  throw new Error(`${LIBRARY_KEY} is not a list of documents; a copy was kept under ${UNREADABLE_LIBRARY_KEY}`);
}

export function rememberLastOpened(id: string): void {
  writeStored(LAST_OPENED_KEY, id);
}

export function lastOpenedId(): string | null {
  return readStored(LAST_OPENED_KEY);
}
