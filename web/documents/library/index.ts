// The document library: its state (one owner, named changes), keeping it on the device, and the
// exchange of text between a document and the editor.

export { getCurrentEditorContent, liveText, setEditorContentForFile } from './editorContent';
export type { FileEntry } from './entries';
export { IndexedDBManager } from './indexedDb';
export { installPersistence, libraryFlushed } from './persistence';
export { restoreLibrary } from './restore';
export type { LibraryChange, LibraryState } from './state';
export { currentEntry, dispatch, findByName, findEntry, libraryState, subscribe } from './store';
