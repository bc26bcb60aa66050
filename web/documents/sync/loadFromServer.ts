// The full load at login and start-up: the service's list merged with the device's library,
// new local entries uploaded, and real disagreements handed to the conflict dialog.

import { isDesktopProgram } from '../../bridge/shellInterface';
import type { FileEntry } from '../../globals';
import { text } from '../../shell/i18n/lookup';
import { normaliseStoredEntries } from '../library/entries';
import { createEntryId } from '../library/ids';
import { readStoredLibrary, storeLibrary } from '../library/store';
import { syncCurrentEditorSnapshotIntoFiles } from '../library/editorContent';
import { detectSyncConflicts, withOpenDocumentConflict } from './conflicts';
import { showConflictModal } from './conflictDialog';
import { mergeServerAndLocalFiles } from './mergeLists';
import { renderAndOpen } from './openAfterLoad';
import { listServerFiles, uploadServerFile } from './serverFiles';
import { normaliseServerRecords, serverForm, type ServerEntry } from './serverRecords';
import { editShareNames, refreshEditShareCache } from './shareCache';
import { syncFileToServer } from './syncFile';
import { handleSyncTokenError } from './tokenErrors';
import { liveText } from './documentState';

const PENDING_SEND_DELAY_MS = 1000;

/** The library rebuilt from both lists becomes `files`, with its ancestors and no unsaved flags. */
export function adoptMergedLibrary(local: FileEntry[], server: ServerEntry[]): void {
  const merged = mergeServerAndLocalFiles(local, server, { pending: window.pendingServerSync, newId: () => createEntryId(), now: Date.now() });
  const replaced = window.files;
  window.files = merged.files;
  storeLibrary();
  for (const entry of [...replaced, ...merged.files]) delete window.unsavedChanges[entry.id];
  window.lastSyncedContent = merged.lastSynced;
}

/** Sends every pending document, one after another, shortly after a load settled. */
export function sendPendingSoon(): void {
  setTimeout(async () => {
    for (const id of Object.keys(window.pendingServerSync)) {
      try {
        await syncFileToServer(id);
      } catch (error) {
        console.error('自动同步文件失败:', error);
      }
    }
  }, PENDING_SEND_DELAY_MS);
}

async function uploadOnce(entry: FileEntry): Promise<{ code: number; message?: string }> {
  const { filename, content } = serverForm(entry, liveText(entry));
  let answer = await uploadServerFile(filename, content);
  if (window.isTokenError?.(answer) && (await window.handleTokenExpired?.())) answer = await uploadServerFile(filename, content);
  return answer;
}

/** Uploads local entries the service has never seen, adding them to `server` when stored. */
export async function uploadNewLocalEntries(local: FileEntry[], server: ServerEntry[]): Promise<void> {
  if (!window.currentUser) return;
  const names = new Set(server.map((record) => record.name));
  const candidates = local.filter((entry) => entry.name && !entry.isExternalLocal && !names.has(entry.name) && !entry.isSynced);
  if (candidates.length === 0) return;
  window.showSyncStatus?.(text('detectingLocalNewFiles', '检测到本地新文件，正在自动上传 {count} 个...').replace('{count}', String(candidates.length)), 'syncing');
  for (const entry of candidates) {
    try {
      const answer = await uploadOnce(entry);
      if (answer.code === 200) {
        Object.assign(entry, { isSynced: true, lastModified: Date.now() });
        server.push({ name: entry.name, type: entry.type, content: entry.type === 'folder' ? '' : liveText(entry), lastModified: entry.lastModified ?? Date.now() });
      } else {
        console.error('自动上传失败:', entry.name, answer.message);
      }
    } catch (error) {
      console.error('自动上传异常:', entry.name, error);
    }
  }
  try {
    window.localStorage.setItem('vditor_files', JSON.stringify(local));
  } catch {
    // The merge that follows stores the library again.
  }
}

async function loadMerged(name: string | undefined): Promise<void> {
  await window.ensureWasmTextEngineReady?.();
  await refreshEditShareCache(true);
  const answer = await listServerFiles();
  const records = (answer.data as { files?: unknown } | undefined)?.files;
  if (answer.code !== 200 || !Array.isArray(records)) {
    await window.loadLocalFiles?.();
    window.showSyncStatus?.(text('noFilesOnServer', '服务器没有文件，使用本地文件'), 'success');
    return;
  }
  const server = normaliseServerRecords(records, Date.now());
  const local = normaliseStoredEntries(readStoredLibrary(), isDesktopProgram());
  syncCurrentEditorSnapshotIntoFiles(local);
  await uploadNewLocalEntries(local, server);
  const now = Date.now();
  const found = detectSyncConflicts(local, server, { pending: window.pendingServerSync, editShares: editShareNames(), now });
  const conflicts = withOpenDocumentConflict(found, local, server, name, now);
  if (conflicts.length > 0) {
    showConflictModal(conflicts, server, name);
    return;
  }
  adoptMergedLibrary(local, server);
  await renderAndOpen(name, true);
  sendPendingSoon();
}

export async function loadFilesFromServer(name?: string): Promise<void> {
  if (!window.currentUser) return;
  try {
    await loadMerged(name);
  } catch (error) {
    console.error('从服务器加载文件失败:', error);
    await handleSyncTokenError(error);
    window.showSyncStatus?.(text('syncFailedUseLocal', '同步失败，使用本地文件'), 'error');
    await window.loadLocalFiles?.();
  }
}
