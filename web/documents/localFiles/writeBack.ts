// Writing an external local document back to its file when it is saved: through the desktop
// program (which replaces the file atomically), through the browser's file handle, or, where
// the browser cannot write, as a download, so the text never lives only in the page.

import { desktopBridge } from '../../bridge/hostBridge';
import { errorMessage } from '../../shell/errors';
import { fillPlaceholders } from '../../shell/i18n/i18n';
import { label } from '../../shell/i18n/lookup';
import { customConfirm, showMessage } from '../../shell/messages';
import type { FileEntry } from '../library/entries';
import { dispatch } from '../library/store';
import { downloadMarkdownFile, isCancel, pickFileHandle } from './browserFiles';
import { diskMemory } from './diskMemory';
import { readDiskText, writesThroughHost } from './diskText';

export type HandleWrite =
  | { success: true; reauthorized?: true }
  | { canceled: true }
  /** An automatic save that would need the user's gesture to reach the file. */
  | { deferred: true }
  | { error: string };

function isPermissionProblem(error: unknown): boolean {
  const name = error instanceof DOMException || error instanceof Error ? error.name : '';
  if (['NotAllowedError', 'SecurityError', 'NoModificationAllowedError'].includes(name)) return true;
  return /permission|denied/i.test(errorMessage(error));
}

async function writeHandle(handle: FileSystemFileHandle, text: string): Promise<void> {
  const writable = await handle.createWritable();
  await writable.write(text);
  await writable.close();
}

/**
 * Writes `text` through the document's file handle. Without a handle, or after the browser
 * withdrew the permission, an explicit save asks for the file again; an automatic one waits
 * for the next explicit save instead of opening a chooser unasked.
 */
export async function writeThroughFileHandle(id: string, text: string, explicit = true): Promise<HandleWrite> {
  const pickAgain = async (): Promise<FileSystemFileHandle | null> => {
    const handle = await pickFileHandle();
    diskMemory.keepHandle(id, handle ?? undefined);
    return handle;
  };
  let handle = diskMemory.handle(id);
  if (!handle) {
    if (!explicit) return { deferred: true };
    try {
      handle = (await pickAgain()) ?? undefined;
    } catch (error) {
      return { error: errorMessage(error) };
    }
    if (!handle) return { canceled: true };
  }
  try {
    await writeHandle(handle, text);
    diskMemory.remember(id, text);
    return { success: true };
  } catch (error) {
    if (isCancel(error)) return { canceled: true };
    if (!isPermissionProblem(error)) return { error: errorMessage(error) };
    if (!explicit) return { deferred: true };
  }
  showMessage(label('localFileNeedReauthorize'), 'warning');
  try {
    const again = await pickAgain();
    if (!again) return { canceled: true };
    await writeHandle(again, text);
    diskMemory.remember(id, text);
    return { success: true, reauthorized: true };
  } catch (error) {
    return isCancel(error) ? { canceled: true } : { error: errorMessage(error) };
  }
}

type OverwriteDecision = 'write' | 'skip' | 'refused';

/**
 * A file changed outside since the page last knew its text is not overwritten unasked. An
 * automatic save of text the page already wrote has nothing of the user's to write and leaves
 * the file alone (the change check then offers the outside text); any other save asks, and a
 * refusal is remembered, so the same outside text is not asked about twice.
 */
async function overwriteDecision(entry: FileEntry, text: string, explicit: boolean): Promise<OverwriteDecision> {
  const known = diskMemory.knownText(entry.id);
  if (known === undefined) return 'write';
  const read = await readDiskText(entry);
  if (!read || 'error' in read || read.text === known || read.text === text) return 'write';
  if (!explicit && text === known) return 'skip';
  const overwrite = await diskMemory.asking(entry.id, () => customConfirm(label('localFileOverwriteConfirm')));
  diskMemory.remember(entry.id, read.text);
  return overwrite ? 'write' : 'refused';
}

function keptUnsaved(id: string, message: string, type: 'error' | 'warning'): false {
  dispatch({ type: 'markUnsaved', ids: [id] });
  showMessage(message, type);
  return false;
}

function savedDownload(entry: FileEntry, text: string, explicit: boolean): true {
  downloadMarkdownFile(entry.name, text);
  diskMemory.remember(entry.id, text);
  if (explicit) showMessage(label('localFileSavedAsDownload'), 'warning');
  return true;
}

function saved(entry: FileEntry, text: string, explicit: boolean): true {
  diskMemory.remember(entry.id, text);
  if (explicit) showMessage(label('localFileSaved'), 'success');
  return true;
}

const saveFailed = (reason: string) => fillPlaceholders(label('localFileSaveFailed'), { reason });

/**
 * Writes a saved external local document to its file. Answers whether the file now holds
 * `text`; when not, the document stays marked unsaved (its text is in the library already).
 */
export async function writeExternalLocalFile(entry: FileEntry, text: string, explicit: boolean): Promise<boolean> {
  const bridge = desktopBridge();
  if (bridge && writesThroughHost(entry)) {
    const decision = await overwriteDecision(entry, text, explicit);
    if (decision === 'skip') return true;
    if (decision === 'refused') return keptUnsaved(entry.id, label('localFileNotOverwritten'), 'warning');
    let result;
    try {
      result = await bridge.writeLocalFile(entry.localFilePath!, text);
    } catch (error) {
      result = { success: false, error: errorMessage(error) };
    }
    if (!result?.success) return keptUnsaved(entry.id, saveFailed(result?.error || ''), 'error');
    return saved(entry, text, explicit);
  }
  if (entry.localFileMode === 'browser-fsa') {
    const decision = diskMemory.handle(entry.id) ? await overwriteDecision(entry, text, explicit) : 'write';
    if (decision === 'skip') return true;
    if (decision === 'refused') return keptUnsaved(entry.id, label('localFileNotOverwritten'), 'warning');
    const written = await writeThroughFileHandle(entry.id, text, explicit);
    if ('success' in written) return saved(entry, text, explicit);
    if ('deferred' in written) {
      dispatch({ type: 'markUnsaved', ids: [entry.id] });
      return false;
    }
    if ('error' in written) showMessage(saveFailed(written.error), 'error');
    return savedDownload(entry, text, explicit);
  }
  // A file opened through a plain file input cannot be written; each explicit save downloads a
  // copy, automatic saves keep the text in the library rather than filling the downloads folder.
  if (!explicit) return true;
  return savedDownload(entry, text, explicit);
}
