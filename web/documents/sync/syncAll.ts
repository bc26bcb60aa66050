// Background synchronisation: the auto-sync interval, pulling changes made elsewhere, sending
// what this device holds back, and deleting on the service.

import { errorMessage } from '../../shell/errors';
import { text } from '../../shell/i18n/lookup';
import { readStored } from '../../shell/storage';
import { storeLibrary } from '../library/store';
import { currentSyncState, showIfOpen } from './documentState';
import { deleteServerFileRequest, listServerFiles } from './serverFiles';
import { normaliseServerRecords } from './serverRecords';
import { documentsToSend, updatesToPull } from './syncPlan';
import { syncFileToServer } from './syncFile';
import { handleSyncTokenError } from './tokenErrors';

const AUTO_SYNC_INTERVAL_MS = 30000;
// Browser suites set this key to see an auto-sync within a test; the product never writes it.
const TEST_INTERVAL_KEY = 'quillory_test_auto_sync_interval_ms';
const MIN_TEST_INTERVAL_MS = 200;

function autoSyncInterval(): number {
  const override = Number(readStored(TEST_INTERVAL_KEY));
  return Number.isFinite(override) && override >= MIN_TEST_INTERVAL_MS ? override : AUTO_SYNC_INTERVAL_MS;
}

/** Takes the server's text into untouched synced documents that changed there. */
export async function pullServerUpdates(): Promise<void> {
  if (!window.currentUser) return;
  const answer = await listServerFiles();
  const records = (answer.data as { files?: unknown } | undefined)?.files;
  if (answer.code !== 200 || !Array.isArray(records)) return;
  const updates = updatesToPull(window.files, normaliseServerRecords(records, Date.now(), false), currentSyncState());
  for (const { entry, remote } of updates) {
    Object.assign(entry, { content: remote.content, lastModified: remote.lastModified, isSynced: true });
    window.lastSyncedContent[entry.id] = remote.content;
    window.unsavedChanges[entry.id] = false;
    showIfOpen(entry);
  }
  if (updates.length === 0) return;
  storeLibrary();
  window.showSyncStatus?.(text('pulledServerUpdates', '已拉取服务器更新到本地'), 'success');
}

let running: Promise<void> | null = null;

async function syncEverything(): Promise<void> {
  try {
    await pullServerUpdates();
  } catch (error) {
    console.error('拉取服务器更新失败:', error);
  }
  for (const entry of documentsToSend(window.files, currentSyncState())) {
    try {
      await syncFileToServer(entry.id, { background: true });
    } catch (error) {
      await handleSyncTokenError(error);
      console.error('同步失败', error);
      return;
    }
  }
}

/** One full background pass; a pass already running is shared instead of overlapping. */
export function syncAllFiles(): Promise<void> {
  if (!window.currentUser) return Promise.resolve();
  running ??= syncEverything().finally(() => {
    running = null;
  });
  return running;
}

export function stopAutoSync(): void {
  if (window.syncInterval !== null) clearInterval(window.syncInterval);
  window.syncInterval = null;
}

export function startAutoSync(): void {
  stopAutoSync();
  window.syncInterval = setInterval(() => {
    if (window.currentUser) void syncAllFiles();
  }, autoSyncInterval());
}

async function requestDeletion(name: string): Promise<void> {
  const response = await deleteServerFileRequest(name);
  if (!response.ok) throw new Error(`HTTP ${response.status}: ${text('deleteFailed', '删除失败')}`);
  let answer;
  try {
    answer = JSON.parse(await response.text()) as { code?: unknown; message?: unknown };
  } catch {
    throw new Error(text('serverResponseFormatError', '服务器响应格式错误'));
  }
  if (answer?.code !== 200) console.warn('从服务器删除文件失败', answer?.message);
}

/** Deletes a name on the service; always resolves, telling the user when it failed. */
export async function deleteFileFromServer(name: string): Promise<void> {
  if (!window.currentUser) return;
  try {
    await requestDeletion(name);
  } catch (error) {
    console.error('从服务器删除文件失败', error);
    void window.customAlert?.(`${text('deleteFileFailed', '删除文件失败: ')}${errorMessage(error)}`);
  }
}

