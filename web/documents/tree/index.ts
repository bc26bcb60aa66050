// The file tree, opening documents, and the file operations.

export {
  createFileInFolder,
  createFolderInFolder,
  createNewFile,
  createNewFolder,
  missingParentFolders,
} from './create';
export { installTreeView, renderFileList } from './loadFiles';
export { expandActiveFile, openFile } from './openFile';
export { deleteFile } from './remove';
export { moveEntryToFolder, moveFile, renameFile } from './renameMove';
export { createDefaultFile, followRemovedOpenDocument, loadLibraryFromServer, loadLocalFiles } from './startDocument';

import { onSettingsApplied } from '../../shell/settings/store';
import { installTreeView, renderFileList } from './loadFiles';
import { followRemovedOpenDocument } from './startDocument';

/** The file list follows the library and the sorting setting; the open document is never left gone. */
export function installFileTree(): void {
  installTreeView();
  followRemovedOpenDocument();
  onSettingsApplied(() => void renderFileList());
}
