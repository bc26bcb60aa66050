// The open document's live text and the per-document sync state kept on window.

import type { FileEntry } from '../../globals';
import { getCurrentEditorContent, setEditorContentForFile } from '../library/editorContent';
import { writeStored } from '../../shell/storage';
import type { SyncState } from './syncPlan';

const PENDING_SYNC_KEY = 'vditor_pending_server_sync';

/** The editor's text for the open document, the stored content for any other. */
export function liveText(entry: FileEntry): string {
  const stored = entry.content ?? '';
  return entry.id === window.currentFileId ? getCurrentEditorContent(entry.id, stored) : stored;
}

/** Puts a text taken from the service into the editor when its document is open. */
export function showIfOpen(entry: FileEntry): void {
  if (entry.id === window.currentFileId) setEditorContentForFile(entry.id, entry.content ?? '');
}

/** Sets or clears the mark that a document still has to reach the service; persisted. */
export function markPendingServerSync(id: string | null | undefined, flag: boolean): void {
  if (!id) return;
  if (flag) window.pendingServerSync[id] = true;
  else delete window.pendingServerSync[id];
  writeStored(PENDING_SYNC_KEY, JSON.stringify(window.pendingServerSync));
}

export function currentSyncState(): SyncState {
  return { pending: window.pendingServerSync, lastSynced: window.lastSyncedContent, unsaved: window.unsavedChanges, currentText: liveText };
}

export function findEntry(id: string): FileEntry | undefined {
  return window.files.find((entry) => entry.id === id);
}
