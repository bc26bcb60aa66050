// Re-creating a document that a draft belongs to after the library lost it (deleted in another
// tab, or on the service by another device). The draft's path is kept, with any missing folders.

import type { FileEntry } from '../library/entries';
import { createEntryId } from '../library/ids';
import { dispatch, findByName, libraryState } from '../library/store';
import { missingParentFolders } from '../tree/create';

/**
 * Adds a document `name` holding `content`; when the name is taken by now, that document takes
 * the text instead, so nothing is duplicated and nothing is lost.
 */
export function createFileWithContent(name: string, content: string): void {
  const existing = findByName(name);
  const id = existing?.id ?? createEntryId();
  if (existing) {
    dispatch({ type: 'save', id, content, at: Date.now() });
  } else {
    const entry: FileEntry = { id, name, type: 'file', content, lastModified: Date.now(), isSynced: false };
    dispatch({ type: 'add', entries: [...missingParentFolders(name), entry] });
  }
  if (libraryState().user) dispatch({ type: 'markPending', ids: [id], pending: true });
}
