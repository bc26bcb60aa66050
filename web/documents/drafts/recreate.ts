// Re-creating a document that a draft belongs to after the library lost it (deleted in another
// tab, or on the service by another device). The draft's path is kept, with any missing folders.

import type { FileEntry } from '../../globals';
import { createEntryId } from '../library/ids';
import { storeLibrary } from '../library/store';
import { ensureParentFolders } from '../tree/create';
import { markPendingForUser } from './pending';

/**
 * Adds a document `name` holding `content` and stores the library; when the name is taken by now,
 * that document takes the text instead, so nothing is duplicated and nothing is lost.
 */
export async function createFileWithContent(name: string, content: string): Promise<void> {
  const existing = window.files.find((entry) => entry.type === 'file' && entry.name === name);
  if (existing) {
    existing.content = content;
    existing.lastModified = Date.now();
    existing.isSynced = false;
    storeLibrary();
    markPendingForUser(existing.id);
    return;
  }
  ensureParentFolders(name);
  const entry: FileEntry = { id: createEntryId(), name, type: 'file', content, lastModified: Date.now(), isSynced: false };
  window.files.push(entry);
  storeLibrary();
  markPendingForUser(entry.id);
}
