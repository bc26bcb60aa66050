// Opening a document from the tree (and from every other caller: start, imports, search), and
// keeping the tree's selection on the open document.

import { setEditorContentForFile } from '../library/editorContent';
import { enterLongFileMode, isLongFileActiveFor, isLongText, leaveLongFileMode } from '../library/longFile';
import { rememberLastOpened } from '../library/store';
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

async function runOpenChecks(): Promise<void> {
  try {
    await window.checkOwnerSharedSession?.();
    await window.checkExternalFileChanged?.();
  } catch (error) {
    console.error('[files] checks after opening failed:', error);
  }
}

/** Saves the open document, then shows document `id` in the editor (or long-file mode). */
export async function openFile(id: string): Promise<void> {
  if (window.currentFileId) await window.saveCurrentFile?.(false);
  closeFabRing();
  const entry = entryById(id);
  if (!entry || entry.type !== 'file') {
    void window.customAlert?.(treeText('cannotOpenFolder'));
    return;
  }
  window.currentFileId = id;
  rememberLastOpened(id);
  const content = await displayableText(entry.content ?? '');

  window.enterEditorMode?.();
  if (isLongText(content)) {
    const wasActive = isLongFileActiveFor(id);
    if (enterLongFileMode(id, content) && !wasActive) window.showMessage?.(treeText('longFileModeNotice'), 'warning');
  }
  if (!isLongFileActiveFor(id)) {
    await window.ensureVditorInitialized?.().catch((error: unknown) => console.error('Failed to initialize Vditor:', error));
    leaveLongFileMode();
    setEditorContentForFile(id, content);
  }
  await runOpenChecks();
  expandActiveFile();
  window.startAutoSave?.();
  window.showMessage?.(treeText('fileOpened') + entry.name, 'success');
}

/** Selects the open document's node without an event and opens its ancestors. */
export function expandActiveFile(): void {
  const tree = currentTree();
  const id = window.currentFileId;
  const node = id ? treeNode(id) : null;
  if (!tree || !id || !node) return;
  if (!tree.is_selected(id)) {
    tree.deselect_all(true);
    tree.select_node(id, true);
  }
  for (const ancestor of node.parents) if (ancestor !== '#') tree.open_node(ancestor);
}
