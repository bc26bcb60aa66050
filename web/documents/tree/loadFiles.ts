// loadFiles: renders the library into the sidebar and runs the first-render step of a
// file-management start.

import { byId } from '../../shell/dom';
import { passTextEngineGate } from '../library/engineGate';
import { applyFileOrders } from '../library/fileOrders';
import { enginePaths } from '../library/paths';
import type { TreeActions } from './contextMenu';
import { createFileInFolder, createFolderInFolder } from './create';
import { bindFab } from './fab';
import { moveFile } from './moveDialog';
import { deleteFile } from './remove';
import { renameFile } from './renameMove';
import { moveTreeNode } from './reorder';
import { renderTree } from './render';
import { buildFileTreeData } from './treeData';
import { loadTreeWidget } from './treeWidget';

const actions: TreeActions = {
  rename: renameFile,
  moveUp: (id) => moveTreeNode(id, 'up'),
  moveDown: (id) => moveTreeNode(id, 'down'),
  move: moveFile,
  history: (id, path) => window.showHistoryModal?.(id, path),
  remove: deleteFile,
  newFileIn: createFileInFolder,
  newFolderIn: createFolderInFolder,
};

let firstRenderDone = false;

function afterDraw(): void {
  window.applyFileListSearchFilter?.();
}

function firstRender(): void {
  if (firstRenderDone) return;
  firstRenderDone = true;
  if (window.startInFileManagementMode) {
    byId('loading')?.classList.add('hidden');
    window.onInitialFileListRendered?.();
  }
}

/** The tree nodes of the library as it is now (order file applied). */
export function currentTreeData() {
  applyFileOrders();
  return buildFileTreeData({
    entries: window.files,
    orders: window.fileOrders,
    sorting: window.userSettings?.defaultSorting,
    currentFileId: window.currentFileId,
    paths: enginePaths(),
  });
}

let rendering: Promise<void> = Promise.resolve();

/** Renders the file list again from `files`; renders run one after another. */
export function loadFiles(): Promise<void> {
  rendering = rendering.then(renderFileList, renderFileList);
  return rendering;
}

async function renderFileList(): Promise<void> {
  await passTextEngineGate('loadFiles');
  const sidebar = byId('fileListSidebar');
  const host = byId('fileList');
  const wasShown = sidebar?.classList.contains('show') === true;
  const nodes = currentTreeData();
  if (host) {
    try {
      const jquery = await loadTreeWidget();
      await renderTree(jquery, host, nodes, actions, afterDraw);
    } catch (error) {
      console.error('jQuery or jstree not loaded', error);
    }
  }
  bindFab();
  window.bindFileListSearch?.();
  firstRender();
  if (wasShown) sidebar?.classList.add('show');
  if (window.isKnowledgeGraphOpen?.()) setTimeout(() => window.refreshKnowledgeGraph?.(), 0);
}
