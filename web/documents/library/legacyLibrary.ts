// Reading the library that earlier versions kept in local storage: the whole list as one JSON
// text, and the pending marks as another. Pure: the texts in, what to move into IndexedDB out.

import { normaliseStoredEntries, type FileEntry } from './entries';
import { createEntryId } from './ids';

export type LegacyLibrary =
  | { kind: 'none' }
  /** The stored text is not a list: it is kept aside for the user, never overwritten. */
  | { kind: 'damaged'; text: string }
  | { kind: 'library'; entries: FileEntry[]; unreadable: unknown[]; pending: Record<string, true> };

function pendingMarks(text: string | null, ids: ReadonlySet<string>): Record<string, true> {
  if (!text) return {};
  try {
    const value: unknown = JSON.parse(text);
    if (!value || typeof value !== 'object' || Array.isArray(value)) return {};
    return Object.fromEntries(
      Object.entries(value)
        .filter(([id, flag]) => flag === true && ids.has(id))
        .map(([id]) => [id, true as const]),
    );
  } catch {
    return {};
  }
}

/** The library kept under the old keys, read as the earlier versions read it. */
export function readLegacyLibrary(
  libraryText: string | null,
  pendingText: string | null,
  hasHostBridge: boolean,
): LegacyLibrary {
  if (libraryText === null) return { kind: 'none' };
  let value: unknown;
  try {
    value = JSON.parse(libraryText);
  } catch {
    return { kind: 'damaged', text: libraryText };
  }
  if (!Array.isArray(value)) return { kind: 'damaged', text: libraryText };
  const { entries: read, unreadable } = normaliseStoredEntries(value, hasHostBridge);
  // One record per id in the new store: a repeated id (hand-edited data) must not overwrite.
  const seen = new Set<string>();
  const entries = read.map((entry) => {
    const unique = seen.has(entry.id) ? { ...entry, id: createEntryId() } : entry;
    seen.add(unique.id);
    return unique;
  });
  return {
    kind: 'library',
    entries,
    unreadable,
    pending: pendingMarks(pendingText, new Set(entries.map((entry) => entry.id))),
  };
}
