// Names of imported documents: the file's name without its known extension, placed in the
// chosen folder and kept apart from every name the library and this run already use.

import type { FileEntry } from '../library/entries';
import { joinPath } from '../library/paths';
import { uniqueNameInFolder } from '../tree/names';

const IMPORTED_EXTENSION = /\.(md|markdown|txt|docx?|pptx?|xlsx?)$/i;

/** The document name a file gives, before it is made unique; empty when nothing is left. */
export function importedBaseName(fileName: string, normalize: (path: string) => string): string {
  const bare = fileName.replace(IMPORTED_EXTENSION, '').trim();
  // A file name is data: a "/" in it must not make folders.
  return bare ? normalize(bare.replace(/[/\\]/g, '-')) : '';
}

/** A path in `folder` for `base`, with "-2", "-3", … appended while `taken` already holds it. */
export function uniqueImportPath(taken: readonly Pick<FileEntry, 'name'>[], base: string, folder: string): string {
  return joinPath(folder, uniqueNameInFolder(taken, base, folder, '-'));
}
