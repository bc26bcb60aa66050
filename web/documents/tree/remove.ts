// Deleting a document, or a folder with everything below it. The last document is kept, and
// when the open document goes another one (never the order file) takes its place.

import type { FileEntry } from '../../globals';
import { createDefaultFile } from '../library/load';
import { isVisibleDocument } from '../library/entries';
import { isAtOrBelow } from '../library/paths';
import { deleteOnServer } from '../library/serverMirror';
import { storeLibrary } from '../library/store';
import { treeText } from './texts';
import { entryById } from './treeState';

function forget(entries: FileEntry[]): void {
  for (const entry of entries) {
    delete window.lastSyncedContent[entry.id];
    delete window.unsavedChanges[entry.id];
  }
}

async function replaceOpenDocument(removed: FileEntry[]): Promise<void> {
  if (!removed.some((entry) => entry.id === window.currentFileId)) return;
  window.currentFileId = null;
  const next = window.files.find(isVisibleDocument);
  if (next) await window.openFile?.(next.id);
  else await createDefaultFile();
}

async function deleteDocument(target: FileEntry): Promise<void> {
  if (window.files.filter((entry) => entry.type === 'file').length <= 1) {
    void window.customAlert?.(treeText('atLeastOneFile'));
    return;
  }
  if (!(await window.customConfirm?.(treeText('confirmDeleteFileQuestion')))) return;
  window.files = window.files.filter((entry) => entry !== target);
  storeLibrary();
  deleteOnServer(target.name);
  forget([target]);
  await replaceOpenDocument([target]);
  await window.loadFiles?.();
  window.showMessage?.(treeText('fileDeleted') + target.name, 'success');
}

async function deleteFolder(target: FileEntry): Promise<void> {
  if (!(await window.customConfirm?.(treeText('confirmDeleteFolderQuestion', { name: target.name })))) return;
  const removed = window.files.filter((entry) => isAtOrBelow(entry.name, target.name));
  window.files = window.files.filter((entry) => !removed.includes(entry));
  forget(removed);
  storeLibrary();
  for (const entry of removed) {
    if (entry.type === 'file') deleteOnServer(entry.name);
    else if (entry === target || entry.isSynced) deleteOnServer(`${entry.name}/`);
  }
  await replaceOpenDocument(removed);
  await window.loadFiles?.();
  window.showMessage?.(treeText('folderDeleted') + target.name, 'success');
}

/** Asks, then deletes the entry (a folder with its contents). */
export async function deleteFile(id: string): Promise<void> {
  const target = entryById(id);
  if (!target) return;
  if (target.type === 'folder') await deleteFolder(target);
  else await deleteDocument(target);
}
