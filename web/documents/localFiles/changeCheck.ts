// Noticing changes made outside to the open document's file: every few seconds and after each
// opening. Only a document without unsaved edits is checked, so the question never stands
// between the user and their own typing; saving one with unsaved edits asks on its own
// (writeBack.ts).

import { customConfirm, showMessage } from '../../shell/messages';
import { fillPlaceholders } from '../../shell/i18n/i18n';
import { label } from '../../shell/i18n/lookup';
import { setEditorContentForFile } from '../library/editorContent';
import { currentEntry, dispatch, findEntry, libraryState } from '../library/store';
import { diskMemory } from './diskMemory';
import { readDiskText } from './diskText';

export const CHANGE_CHECK_INTERVAL_MS = 4000;

const reading = new Set<string>();

function checkable(id: string): boolean {
  const entry = currentEntry();
  return !!entry && entry.id === id && !libraryState().unsaved[id] && !diskMemory.isAsking(id);
}

function tellUnreadable(id: string, reason: string): void {
  if (diskMemory.markUnreadable(id, true))
    showMessage(fillPlaceholders(label('localFileUnreadable'), { reason }), 'warning');
}

async function askAboutDiskText(id: string, disk: string): Promise<void> {
  const load = await diskMemory.asking(id, () => customConfirm(label('externalFileModifiedConfirm')));
  diskMemory.remember(id, disk);
  if (!load) {
    showMessage(label('externalFileModified'), 'warning');
    return;
  }
  dispatch({ type: 'save', id, content: disk, at: Date.now() });
  if (libraryState().currentFileId === id) setEditorContentForFile(id, disk);
  showMessage(label('externalFileReloaded'), 'warning');
}

export async function checkExternalFileChanged(): Promise<void> {
  const entry = currentEntry();
  if (!entry?.isExternalLocal || !checkable(entry.id) || reading.has(entry.id)) return;
  const known = diskMemory.knownText(entry.id);
  if (known === undefined) {
    diskMemory.remember(entry.id, entry.content ?? '');
    return;
  }
  reading.add(entry.id);
  let read;
  try {
    read = await readDiskText(entry);
  } finally {
    reading.delete(entry.id);
  }
  if (!read) return;
  if ('error' in read) {
    tellUnreadable(entry.id, read.error);
    return;
  }
  diskMemory.markUnreadable(entry.id, false);
  // The user may have typed or switched documents while the file was read.
  if (!read.text || read.text === known || !checkable(entry.id) || !findEntry(entry.id)) return;
  await askAboutDiskText(entry.id, read.text);
}

let timer: ReturnType<typeof setInterval> | null = null;

/** Checks from page start on; answers the function that stops. */
export function installExternalChangeCheck(): () => void {
  timer ??= setInterval(() => void checkExternalFileChanged(), CHANGE_CHECK_INTERVAL_MS);
  return () => {
    if (timer !== null) clearInterval(timer);
    timer = null;
  };
}
