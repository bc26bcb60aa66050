// The library's part of the page's public surface: the document list, the open document, the
// per-document maps and the user, each a read-only view onto the store, never a second copy.
// Features built later read them there; they change the library through the store.

import { getCurrentEditorContent, setEditorContentForFile } from './editorContent';
import { IndexedDBManager } from './indexedDb';
import type { LibraryState } from './state';
import { libraryState } from './store';

const VIEWS: Record<string, (state: LibraryState) => unknown> = {
  files: (state) => state.files,
  currentFileId: (state) => state.currentFileId,
  unsavedChanges: (state) => state.unsaved,
  lastSyncedContent: (state) => state.synced,
  pendingServerSync: (state) => state.pending,
  currentUser: (state) => state.user,
};

export function installLibraryViews(): void {
  for (const [name, view] of Object.entries(VIEWS)) {
    Object.defineProperty(window, name, { get: () => view(libraryState()), configurable: true, enumerable: true });
  }
  Object.assign(window, { getCurrentEditorContent, setEditorContentForFile, IndexedDBManager: new IndexedDBManager() });
}
