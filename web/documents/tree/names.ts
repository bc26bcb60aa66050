// Names for new and renamed entries.

import type { FileEntry } from '../library/entries';
import type { EntryPatch } from '../library/state';
import { joinPath, replacePrefix } from '../library/paths';

/**
 * `base`, else base2, base3, … (with `separator` between, "-" for imports): the first name not
 * yet used as `folder`/name.
 */
export function uniqueNameInFolder(
  entries: readonly Pick<FileEntry, 'name'>[],
  base: string,
  folder: string,
  separator = '',
): string {
  const taken = new Set(entries.map((entry) => entry.name));
  let candidate = base;
  for (let suffix = 2; taken.has(joinPath(folder, candidate)); suffix += 1) candidate = `${base}${separator}${suffix}`;
  return candidate;
}

/** The folder prefix ("docs/") that new-entry prompts propose for the selected node. */
export function folderPrefixFor(
  selected: { path: string; type: string } | null,
  parent: (path: string) => string,
): string {
  if (!selected) return '';
  if (selected.type === 'folder') return `${selected.path}/`;
  const folder = parent(selected.path);
  return folder ? `${folder}/` : '';
}

export interface RenamedEntry {
  entry: FileEntry;
  oldName: string;
  newName: string;
}

/**
 * What renaming `target` to `newPath` changes: for a folder, everything below it follows. Answers
 * the patches for the library and each renamed entry with its old and new name.
 */
export function renamePatches(
  entries: readonly FileEntry[],
  target: FileEntry,
  newPath: string,
  now: number = Date.now(),
): { patches: Record<string, EntryPatch>; renamed: RenamedEntry[] } {
  const oldPath = target.name;
  const affected =
    target.type === 'folder'
      ? entries.filter((entry) => replacePrefix(entry.name, oldPath, newPath) !== entry.name)
      : [target];
  const renamed = affected.map((entry) => ({
    entry,
    oldName: entry.name,
    newName: replacePrefix(entry.name, oldPath, newPath),
  }));
  const patches: Record<string, EntryPatch> = Object.fromEntries(
    renamed.map(({ entry, newName }) => [entry.id, { name: newName }]),
  );
  patches[target.id] = { ...patches[target.id], lastModified: now };
  return { patches, renamed };
}
