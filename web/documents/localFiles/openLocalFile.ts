// Opening a Markdown or text file from disk as an external local document: chosen in the
// desktop program's dialog or the browser's picker, or handed over by the desktop program (the
// command line, the file manager, a drop on the window). Opening the same file again updates its
// document instead of adding another.

import { desktopBridge, type LocalFileReadResult } from '../../bridge/hostBridge';
import { errorMessage } from '../../shell/errors';
import { fillPlaceholders } from '../../shell/i18n/i18n';
import { label } from '../../shell/i18n/lookup';
import { showMessage } from '../../shell/messages';
import { ensureWasmTextEngineReady } from '../../shell/startup/sharedPromises';
import type { FileEntry } from '../library/entries';
import { createExternalLocalId } from '../library/ids';
import { enginePaths } from '../library/paths';
import { dispatch, libraryState } from '../library/store';
import { uniqueNameInFolder } from '../tree/names';
import { openFile } from '../tree/openFile';
import { hasFilePicker, isCancel, pickFileHandle, pickWithFileInput, pseudoPath } from './browserFiles';
import { diskMemory } from './diskMemory';

/** A read file as the opening takes it; the browser's picker adds its handle. */
export interface LocalFileOpenResult extends Partial<LocalFileReadResult> {
  handle?: FileSystemFileHandle;
}

function openFailed(reason: string): false {
  showMessage(fillPlaceholders(label('localFileOpenFailedWith'), { reason }), 'error');
  return false;
}

async function baseNameOf(path: string): Promise<string> {
  try {
    await ensureWasmTextEngineReady();
    return enginePaths().base(path);
  } catch {
    return path.split(/[/\\]/).pop() ?? '';
  }
}

async function newEntry(diskPath: string, result: LocalFileOpenResult, content: string, mode: string) {
  // A name from the file is data: no separator in it may turn it into a folder path.
  const name = (result.name || (await baseNameOf(diskPath)) || label('localFile')).replace(/[/\\]/g, '-');
  const now = Date.now();
  return {
    id: createExternalLocalId(now),
    name: uniqueNameInFolder(libraryState().files, name, ''),
    type: 'file',
    content,
    lastModified: now,
    isSynced: false,
    isExternalLocal: true,
    localFilePath: diskPath,
    localFileMode: mode,
  } satisfies FileEntry;
}

/** Adds or updates the document of `diskPath` and answers its id. */
async function takeIntoLibrary(diskPath: string, result: LocalFileOpenResult, content: string, mode: string) {
  const existing = libraryState().files.find((entry) => entry.isExternalLocal && entry.localFilePath === diskPath);
  if (!existing) {
    const entry = await newEntry(diskPath, result, content, mode);
    dispatch({ type: 'add', entries: [entry] });
    return entry.id;
  }
  // The open document's editor still shows the old text; letting go of it first keeps the
  // opening from saving that text over the new one.
  if (libraryState().currentFileId === existing.id) dispatch({ type: 'open', id: null });
  dispatch({ type: 'update', patches: { [existing.id]: { isSynced: false, localFileMode: mode } } });
  dispatch({ type: 'save', id: existing.id, content, at: Date.now() });
  return existing.id;
}

/**
 * Opens the file at `path` (read through the desktop program unless `readResult` already holds
 * it). Answers whether a document was opened.
 */
export async function openExternalLocalFileByPath(path: string, readResult?: LocalFileOpenResult): Promise<boolean> {
  if (!path) return false;
  const bridge = desktopBridge();
  let result = readResult;
  if (!result) {
    if (!bridge) {
      showMessage(`${label('localFileOpenFailed')}: ${label('localFileUnsupported')}`, 'warning');
      return false;
    }
    try {
      result = await bridge.readLocalFile(path);
    } catch (error) {
      return openFailed(errorMessage(error));
    }
  }
  if (!result?.success || typeof result.content !== 'string') return openFailed(result?.error || '');
  const diskPath = result.path || path || pseudoPath(result.name ?? '');
  const mode = result.localFileMode || (bridge ? 'electron' : 'browser-file');
  const id = await takeIntoLibrary(diskPath, result, result.content, mode);
  diskMemory.keepHandle(id, result.handle);
  diskMemory.remember(id, result.content);
  diskMemory.markUnreadable(id, false);
  await openFile(id);
  return true;
}

async function openThroughBrowser(): Promise<boolean> {
  if (hasFilePicker()) {
    const handle = await pickFileHandle();
    if (!handle) return false;
    const file = await handle.getFile();
    return openExternalLocalFileByPath(pseudoPath(file.name), {
      success: true,
      path: pseudoPath(file.name),
      name: file.name,
      content: await file.text(),
      localFileMode: 'browser-fsa',
      handle,
    });
  }
  const file = await pickWithFileInput();
  if (!file) return false;
  return openExternalLocalFileByPath(pseudoPath(file.name), {
    success: true,
    path: pseudoPath(file.name),
    name: file.name,
    content: await file.text(),
    localFileMode: 'browser-file',
  });
}

/** Lets the user choose a file and opens it; answers whether one was opened. */
export async function openExternalLocalFileByDialog(): Promise<boolean> {
  try {
    const bridge = desktopBridge();
    if (!bridge) return await openThroughBrowser();
    const result = await bridge.openLocalFileDialog();
    if (result.canceled) return false;
    return await openExternalLocalFileByPath(result.path ?? '', result);
  } catch (error) {
    if (isCancel(error)) return false;
    return openFailed(errorMessage(error));
  }
}
