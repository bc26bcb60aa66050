// Loading the library from the device (nobody logged in, or the service unreachable) and the
// welcome document of an empty library.

import { isDesktopProgram } from '../../bridge/shellInterface';
import { isEnglish } from '../../shell/i18n/lookup';
import { syncCurrentEditorSnapshotIntoFiles, setEditorContentForFile } from './editorContent';
import { chooseStartDocument, normaliseStoredEntries } from './entries';
import { passTextEngineGate } from './engineGate';
import { leaveLongFileMode } from './longFile';
import { lastOpenedId, readStoredLibrary, storeLibrary } from './store';
import { welcomeDocument } from './welcome';

async function renderList(): Promise<void> {
  await window.loadFiles?.();
}

/** Appends, stores and opens the welcome document in the interface language. */
export async function createDefaultFile(): Promise<void> {
  const entry = welcomeDocument(isEnglish());
  window.files.push(entry);
  storeLibrary();
  window.currentFileId = entry.id;
  leaveLongFileMode();
  setEditorContentForFile(entry.id, entry.content ?? '');
  await renderList();
  window.lastSyncedContent[entry.id] = entry.content ?? '';
  window.unsavedChanges[entry.id] = false;
}

async function openStartDocument(): Promise<void> {
  const start = chooseStartDocument(window.files, window.userSettings?.defaultFileOpening ?? 'lastEdited', lastOpenedId());
  if (start && typeof window.openFile === 'function') await window.openFile(start.id);
}

/** Loads the stored library, renders it and opens the start document (unless the list comes first). */
export async function loadLocalFiles(): Promise<void> {
  await passTextEngineGate('loadLocalFiles');
  const entries = normaliseStoredEntries(readStoredLibrary(), isDesktopProgram());
  syncCurrentEditorSnapshotIntoFiles(entries);
  window.files = entries;
  if (entries.length === 0) {
    if (window.deferInitialFileOpen) await renderList();
    else await createDefaultFile();
    return;
  }
  await renderList();
  if (!window.deferInitialFileOpen) await openStartDocument();
}
