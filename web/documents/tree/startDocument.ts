// Which document the page shows: the start document once the library has loaded (from the
// device for a guest, through the service for a signed-in user), the welcome document of an
// empty library, and another document when the open one leaves the library.

import { isEnglish } from '../../shell/i18n/lookup';
import { readStored } from '../../shell/storage';
import { STORAGE_KEYS } from '../../shell/storageKeys';
import { screenMode } from '../../shell/startup/screenModes';
import { setEditorContentForFile } from '../library/editorContent';
import { chooseStartDocument, isVisibleDocument } from '../library/entries';
import { passTextEngineGate } from '../library/engineGate';
import { leaveLongFileMode } from '../library/longFile';
import { restoreLibrary } from '../library/restore';
import { dispatch, libraryState, subscribe } from '../library/store';
import { welcomeDocument } from '../library/welcome';
import { loadFilesFromServer } from '../sync/fullLoad';
import { renderFileList } from './loadFiles';
import { openFile } from './openFile';
import { settingsState } from '../../shell/settings/store';

/** Appends and opens the welcome document in the interface language. */
export async function createDefaultFile(): Promise<void> {
  const entry = welcomeDocument(isEnglish());
  dispatch({ type: 'add', entries: [entry] });
  dispatch({ type: 'open', id: entry.id });
  leaveLongFileMode();
  setEditorContentForFile(entry.id, entry.content ?? '');
}

function startDocument() {
  return chooseStartDocument(
    libraryState().files,
    settingsState().defaultFileOpening,
    readStored(STORAGE_KEYS.lastOpenedFile),
  );
}

/**
 * Shows the library: unless the start waits for the file list, opens `name` when the library has
 * it, else the start document, else the welcome document of an empty library.
 */
async function showLibrary(name?: string): Promise<void> {
  await renderFileList();
  if (screenMode().deferInitialFileOpen) return;
  const named = name ? libraryState().files.find((entry) => entry.name === name && entry.type === 'file') : undefined;
  const target = named ?? startDocument();
  if (target) {
    if (target.id !== libraryState().currentFileId) await openFile(target.id);
  } else if (libraryState().files.length === 0) {
    await createDefaultFile();
  }
}

/** Loads the library kept on the device and shows it (nobody signed in, or the service unreachable). */
export async function loadLocalFiles(): Promise<void> {
  await passTextEngineGate('loadLocalFiles');
  await restoreLibrary();
  await showLibrary();
}

/** Brings the library in line with the service and shows it; the device's library when that fails. */
export async function loadLibraryFromServer(openName?: string): Promise<void> {
  const outcome = await loadFilesFromServer(openName);
  if (outcome === 'device') await loadLocalFiles();
  else await showLibrary(openName);
}

/** When the open document leaves the library (deleted here or elsewhere), another one opens. */
export function followRemovedOpenDocument(): () => void {
  return subscribe((next, previous) => {
    if (previous.currentFileId === null || next.currentFileId !== null) return;
    if (next.files.some((entry) => entry.id === previous.currentFileId)) return;
    const replacement = next.files.find(isVisibleDocument);
    queueMicrotask(() => {
      if (libraryState().currentFileId !== null) return;
      if (replacement) void openFile(replacement.id);
      else void createDefaultFile();
    });
  });
}
