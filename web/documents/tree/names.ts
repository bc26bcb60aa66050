// Names for new and renamed entries.

import type { FileEntry } from '../../globals';
import { joinPath, replacePrefix } from '../library/paths';

/** `base`, else base2, base3, … : the first name not yet used as `folder`/name. */
export function uniqueNameInFolder(entries: FileEntry[], base: string, folder: string): string {
  const taken = new Set(entries.map((entry) => entry.name));
  let candidate = base;
  for (let suffix = 2; taken.has(joinPath(folder, candidate)); suffix += 1) candidate = `${base}${suffix}`;
  return candidate;
}

/** The folder prefix ("docs/") that new-entry prompts propose for the selected node. */
export function folderPrefixFor(selected: { path: string; type: string } | null, parent: (path: string) => string): string {
  if (!selected) return '';
  if (selected.type === 'folder') return `${selected.path}/`;
  const folder = parent(selected.path);
  return folder ? `${folder}/` : '';
}

export interface RenamedEntry {
  entry: FileEntry;
  oldName: string;
}

/**
 * Gives `target` the name `newPath`; for a folder, everything below it follows. Changes the
 * entries in place and answers each changed entry with its old name.
 */
export function renameEntries(entries: FileEntry[], target: FileEntry, newPath: string, now: number = Date.now()): RenamedEntry[] {
  const oldPath = target.name;
  const affected = target.type === 'folder' ? entries.filter((entry) => replacePrefix(entry.name, oldPath, newPath) !== entry.name) : [target];
  const renamed = affected.map((entry) => ({ entry, oldName: entry.name }));
  for (const { entry } of renamed) entry.name = replacePrefix(entry.name, oldPath, newPath);
  target.lastModified = now;
  target.isSynced = false;
  return renamed;
}
