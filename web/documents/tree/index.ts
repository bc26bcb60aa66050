// The file tree and its operations, published on window.

import { createFileInFolder, createFolderInFolder, createNewFile, createNewFolder, ensureParentFolders } from './create';
import { loadFiles } from './loadFiles';
import { moveFile } from './moveDialog';
import { expandActiveFile, openFile } from './openFile';
import { deleteFile } from './remove';
import { moveEntryToFolder, renameFile } from './renameMove';
import { moveTreeNode } from './reorder';

export function installFileTree(): void {
  Object.assign(window, {
    loadFiles,
    expandActiveFile,
    createNewFile,
    createNewFolder,
    openFile,
    renameFile,
    moveFile,
    deleteFile,
    createFileInFolder,
    createFolderInFolder,
    ensureParentFolders,
    moveEntryToFolder,
    moveTreeNode,
  });
}
