// The file list: drawn from the library with jsTree, and drawn again whenever the library's
// shape changes (entries added, removed, renamed, reordered) or the file list fills the window.
// Changes of text alone only move the selection. The first drawing of a file-management start
// lets the editor be created.

import { byId } from '../../shell/dom';
import { hideLoading } from '../../shell/startup/loading';
import { ensureVditorInitialized } from '../../shell/editor/instance';
import { onScreenModeChange, screenMode } from '../../shell/startup/screenModes';
import type { FileEntry } from '../library/entries';
import { passTextEngineGate } from '../library/engineGate';
import { currentFileOrders } from '../library/fileOrders';
import { isOrdersFile } from '../library/entries';
import { enginePaths } from '../library/paths';
import { libraryState, subscribe } from '../library/store';
import { showHistoryModal } from '../history/historyDialog';
import type { TreeActions } from './contextMenu';
import { createFileInFolder, createFolderInFolder, createNewFile, createNewFolder } from './create';
import { bindFab } from './fab';
import { expandActiveFile } from './openFile';
import { deleteFile } from './remove';
import { moveFile, renameFile } from './renameMove';
import { moveTreeNode } from './reorder';
import { renderTree } from './render';
import { buildFileTreeData } from './treeData';
import { loadTreeWidget } from './treeWidget';
import { settingsState } from '../../shell/settings/store';

const actions: TreeActions = {
  rename: renameFile,
  moveUp: (id) => moveTreeNode(id, 'up'),
  moveDown: (id) => moveTreeNode(id, 'down'),
  move: moveFile,
  history: (id, path) => void showHistoryModal(id, path),
  remove: deleteFile,
  newFileIn: createFileInFolder,
  newFolderIn: createFolderInFolder,
};

let firstRenderDone = false;

/** Once, after the file list's first render; later calls do nothing. */
export function onInitialFileListRendered(): void {
  if (firstRenderDone) return;
  firstRenderDone = true;
  if (screenMode().startedInFileManagement) {
    hideLoading();
    // A file-management start creates the editor only now, so the list comes first.
    ensureVditorInitialized().catch((error: unknown) =>
      console.error('Failed to initialize Vditor after file list ready:', error),
    );
  }
}

/** The tree nodes of the library as it is now (order file applied). */
export function currentTreeData() {
  const state = libraryState();
  return buildFileTreeData({
    entries: state.files,
    orders: currentFileOrders(),
    sorting: settingsState().defaultSorting,
    currentFileId: state.currentFileId,
    paths: enginePaths(),
  });
}

let rendering: Promise<void> = Promise.resolve();

async function draw(): Promise<void> {
  await passTextEngineGate('loadFiles');
  const sidebar = byId('fileListSidebar');
  const host = byId('fileList');
  const wasShown = sidebar?.classList.contains('show') === true;
  const nodes = currentTreeData();
  if (host) {
    try {
      const jquery = await loadTreeWidget();
      await renderTree(jquery, host, nodes, actions, () => undefined);
    } catch (error) {
      console.error('jQuery or jstree not loaded', error);
    }
  }
  bindFab({ newFile: createNewFile, newFolder: createNewFolder });
  onInitialFileListRendered();
  if (wasShown) sidebar?.classList.add('show');
}

/** Draws the file list again from the library; drawings run one after another. */
export function renderFileList(): Promise<void> {
  rendering = rendering.then(draw, draw);
  return rendering;
}

/** Whether two libraries draw the same tree: same entries by id, name, type and order. */
function sameShape(a: readonly FileEntry[], b: readonly FileEntry[]): boolean {
  if (a.length !== b.length) return false;
  return a.every((entry, index) => {
    const other = b[index]!;
    if (entry === other) return true;
    const ordersChanged = isOrdersFile(entry) && entry.content !== other.content;
    return (
      entry.id === other.id &&
      entry.name === other.name &&
      entry.type === other.type &&
      entry.order === other.order &&
      !ordersChanged
    );
  });
}

/** Follows the library and the screen mode; answers the function that stops following. */
export function installTreeView(): () => void {
  let scheduled = false;
  const redraw = () => {
    if (scheduled || !firstRenderDone) return;
    scheduled = true;
    queueMicrotask(() => {
      scheduled = false;
      void renderFileList();
    });
  };
  const stopLibrary = subscribe((next, previous) => {
    if (next.files !== previous.files && !sameShape(next.files, previous.files)) redraw();
    else if (next.currentFileId !== previous.currentFileId) expandActiveFile();
  });
  const stopMode = onScreenModeChange((mode) => {
    if (mode.fileManagement) redraw();
  });
  return () => {
    stopLibrary();
    stopMode();
  };
}
