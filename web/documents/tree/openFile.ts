// Opening a document (from the tree and from every other caller: start, imports, search), and
// keeping the tree's selection on the open document.

import { ensureVditorInitialized } from '../../shell/editor/instance';
import { enterEditorMode } from '../../shell/startup/screenModes';
import { customAlert, showMessage } from '../../shell/messages';
import { writeStored } from '../../shell/storage';
import { STORAGE_KEYS } from '../../shell/storageKeys';
import { setEditorContentForFile } from '../library/editorContent';
import { enterLongFileMode, isLongFileActiveFor, isLongText, leaveLongFileMode } from '../library/longFile';
import { dispatch, libraryState } from '../library/store';
import { checkExternalFileChanged } from '../localFiles/changeCheck';
import { saveCurrentFile, startAutoSave } from '../sync/save';
import { closeFabRing } from './fab';
import { treeText } from './texts';
import { currentTree, entryById, treeNode } from './treeState';

async function displayableText(content: string): Promise<string> {
  const images = window.LocalImageManager;
  if (typeof images?.convertLocalToBlob !== 'function' || !content.includes('local://')) return content;
  try {
    return await images.convertLocalToBlob(content);
  } catch (error) {
    console.error('Failed to convert local images to blob:', error);
    return content;
  }
}

/** Saves the open document, then shows document `id` in the editor (or long-file mode). */
export async function openFile(id: string): Promise<void> {
  if (libraryState().currentFileId)
    await saveCurrentFile(false).catch((error: unknown) => console.error('Failed to save before opening:', error));
  closeFabRing();
  const entry = entryById(id);
  if (!entry || entry.type !== 'file') {
    void customAlert(treeText('cannotOpenFolder'));
    return;
  }
  dispatch({ type: 'open', id });
  writeStored(STORAGE_KEYS.lastOpenedFile, id);
  const content = await displayableText(entry.content ?? '');

  enterEditorMode();
  if (isLongText(content)) {
    const wasActive = isLongFileActiveFor(id);
    if (enterLongFileMode(id, content) && !wasActive) showMessage(treeText('longFileModeNotice'), 'warning');
  }
  if (!isLongFileActiveFor(id)) {
    await ensureVditorInitialized().catch((error: unknown) => console.error('Failed to initialize Vditor:', error));
    leaveLongFileMode();
    setEditorContentForFile(id, content);
  }
  expandActiveFile();
  startAutoSave();
  showMessage(treeText('fileOpened') + entry.name, 'success');
  void checkExternalFileChanged();
}

/** Selects the open document's node without an event and opens its ancestors. */
export function expandActiveFile(): void {
  const tree = currentTree();
  const id = libraryState().currentFileId;
  const node = id ? treeNode(id) : null;
  if (!tree || !id || !node) return;
  if (!tree.is_selected(id)) {
    tree.deselect_all(true);
    tree.select_node(id, true);
  }
  for (const ancestor of node.parents) if (ancestor !== '#') tree.open_node(ancestor);
}
