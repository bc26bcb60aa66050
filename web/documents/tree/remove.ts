// Deleting a document, or a folder with everything below it. The last document is kept; when the
// open document goes, the page opens another (openFile.ts follows the library for that).

import { customAlert, customConfirm, escapeHtml, showMessage } from '../../shell/messages';
import type { FileEntry } from '../library/entries';
import { isAtOrBelow } from '../library/paths';
import { dispatch, libraryState } from '../library/store';
import { deleteOnServer, deletionsOf } from '../sync/mirror';
import { treeText } from './texts';
import { entryById } from './treeState';

/** The question names the entry by its path; escaped, a name stays text in the dialog. */
function deleteQuestion(target: FileEntry): string {
  const key = target.type === 'folder' ? 'confirmDeleteFolderQuestion' : 'confirmDeleteFileQuestion';
  return treeText(key, { name: escapeHtml(target.name) });
}

function remove(entries: FileEntry[]): void {
  const deletions = deletionsOf(entries);
  dispatch({ type: 'remove', ids: entries.map((entry) => entry.id) });
  void deleteOnServer(deletions);
}

async function deleteDocument(target: FileEntry): Promise<void> {
  if (libraryState().files.filter((entry) => entry.type === 'file').length <= 1) {
    void customAlert(treeText('atLeastOneFile'));
    return;
  }
  if (!(await customConfirm(deleteQuestion(target)))) return;
  remove([target]);
  showMessage(treeText('fileDeleted') + target.name, 'success');
}

async function deleteFolder(target: FileEntry): Promise<void> {
  if (!(await customConfirm(deleteQuestion(target)))) return;
  const below = libraryState().files.filter((entry) => entry !== target && isAtOrBelow(entry.name, target.name));
  remove([target, ...below]);
  showMessage(treeText('folderDeleted') + target.name, 'success');
}

/** Asks, then deletes the entry (a folder with its contents). */
export async function deleteFile(id: string): Promise<void> {
  const target = entryById(id);
  if (!target) return;
  if (target.type === 'folder') await deleteFolder(target);
  else await deleteDocument(target);
}
