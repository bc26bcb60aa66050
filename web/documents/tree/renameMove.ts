// Renaming and moving entries. A folder takes everything below it along; on the service the old
// names are deleted and the entries are sent under their new names.

import { customAlert, customPrompt, showMessage } from '../../shell/messages';
import type { FileEntry } from '../library/entries';
import { enginePaths, isAtOrBelow, joinPath } from '../library/paths';
import { dispatch, libraryState } from '../library/store';
import { deleteOnServer, deletionsOf, sendToServer } from '../sync/mirror';
import { chooseMoveTarget } from './moveDialog';
import { renamePatches } from './names';
import { treeText } from './texts';
import { entryById } from './treeState';

function taken(path: string, except: FileEntry): boolean {
  return libraryState().files.some((entry) => entry !== except && entry.name === path);
}

function applyRename(target: FileEntry, newPath: string): void {
  const { patches, renamed } = renamePatches(libraryState().files, target, newPath);
  const deletions = deletionsOf(renamed.map(({ entry }) => entry));
  dispatch({ type: 'update', patches });
  // Deleted first, so the service never holds both names at once.
  void deleteOnServer(deletions).then(() => sendToServer(...renamed.map(({ entry }) => entry.id)));
}

/** Asks for a new last segment and renames the entry (a folder with its contents). */
export async function renameFile(id: string): Promise<void> {
  const target = entryById(id);
  if (!target) return;
  const paths = enginePaths();
  const current = paths.base(target.name);
  const question = treeText(target.type === 'folder' ? 'renameFolderPrompt' : 'renameFilePrompt');
  const answer = (await customPrompt(question, { defaultValue: current }))?.trim();
  if (!answer || answer === current) return;
  const newPath = joinPath(paths.parent(target.name), answer);
  if (taken(newPath, target)) {
    void customAlert(treeText('fileOrFolderExistsPleaseUseOther'));
    return;
  }
  applyRename(target, newPath);
  showMessage(treeText(target.type === 'folder' ? 'folderRenamed' : 'fileRenamed'), 'success');
}

/** Moves the entry into `folder` ("" is the root), refusing a folder into itself. */
export function moveEntryToFolder(id: string, folder: string): void {
  const target = entryById(id);
  if (!target) return;
  const newPath = joinPath(folder, enginePaths().base(target.name));
  if (newPath === target.name) return;
  if (target.type === 'folder' && isAtOrBelow(folder, target.name)) {
    void customAlert(treeText('cannotMoveToSelf'));
    return;
  }
  if (taken(newPath, target)) {
    void customAlert(treeText('targetExists'));
    return;
  }
  applyRename(target, newPath);
  showMessage(treeText(target.type === 'folder' ? 'folderMoved' : 'fileMoved'), 'success');
}

/** Asks for the folder entry `id` goes to, and moves it there. */
export async function moveFile(id: string): Promise<void> {
  const target = entryById(id);
  if (!target) return;
  const folder = await chooseMoveTarget(target);
  if (folder !== null && entryById(id)) moveEntryToFolder(id, folder);
}
