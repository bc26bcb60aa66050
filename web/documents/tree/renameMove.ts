// Renaming and moving entries. A folder takes everything below it along; on the service the old
// names are removed before the new ones are sent.

import type { FileEntry } from '../../globals';
import { enginePaths, isAtOrBelow, joinPath } from '../library/paths';
import { deleteOnServer, replaceOnServer, sendToServer } from '../library/serverMirror';
import { storeLibrary } from '../library/store';
import { renameEntries, type RenamedEntry } from './names';
import { treeText } from './texts';
import { entryById } from './treeState';

function taken(path: string, except: FileEntry): boolean {
  return window.files.some((entry) => entry !== except && entry.name === path);
}

function mirrorRename(target: FileEntry, oldPath: string, renamed: RenamedEntry[]): void {
  if (!window.currentUser) return;
  if (target.type === 'file') {
    void replaceOnServer(oldPath, target.id);
    return;
  }
  deleteOnServer(`${oldPath}/`);
  sendToServer(target.id);
  for (const { entry, oldName } of renamed) {
    if (entry.type === 'file') void replaceOnServer(oldName, entry.id);
    // A folder marker left under the old name would bring the old folder back on the next load.
    else if (entry !== target) void replaceOnServer(`${oldName}/`, entry.id);
  }
}

function applyRename(target: FileEntry, newPath: string): void {
  const oldPath = target.name;
  const renamed = renameEntries(window.files, target, newPath);
  storeLibrary();
  void window.loadFiles?.();
  mirrorRename(target, oldPath, renamed);
}

/** Asks for a new last segment and renames the entry (a folder with its contents). */
export async function renameFile(id: string): Promise<void> {
  const target = entryById(id);
  if (!target || typeof window.customPrompt !== 'function') return;
  const paths = enginePaths();
  const current = paths.base(target.name);
  const question = treeText(target.type === 'folder' ? 'renameFolderPrompt' : 'renameFilePrompt');
  const answer = (await window.customPrompt(question, { defaultValue: current }))?.trim();
  if (!answer || answer === current) return;
  const newPath = joinPath(paths.parent(target.name), answer);
  if (taken(newPath, target)) {
    void window.customAlert?.(treeText('fileOrFolderExistsPleaseUseOther'));
    return;
  }
  applyRename(target, newPath);
  window.showMessage?.(treeText(target.type === 'folder' ? 'folderRenamed' : 'fileRenamed'), 'success');
}

/** Moves the entry into `folder` ("" is the root), refusing a folder into itself. */
export function moveEntryToFolder(id: string, folder: string): void {
  const target = entryById(id);
  if (!target) return;
  const newPath = joinPath(folder, enginePaths().base(target.name));
  if (newPath === target.name) return;
  if (target.type === 'folder' && isAtOrBelow(folder, target.name)) {
    void window.customAlert?.(treeText('cannotMoveToSelf'));
    void window.loadFiles?.();
    return;
  }
  if (taken(newPath, target)) {
    void window.customAlert?.(treeText('targetExists'));
    void window.loadFiles?.();
    return;
  }
  applyRename(target, newPath);
  window.showMessage?.(treeText(target.type === 'folder' ? 'folderMoved' : 'fileMoved'), 'success');
}
