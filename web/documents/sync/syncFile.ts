// Mirroring one entry on the service. Before a document is sent, the server's copy is compared
// with the common ancestor: a copy changed elsewhere is never overwritten without the user.

import type { FileEntry } from '../../globals';
import { errorMessage } from '../../shell/errors';
import { text } from '../../shell/i18n/lookup';
import { storeLibrary } from '../library/store';
import { findEntry, liveText, markPendingServerSync, showIfOpen } from './documentState';
import { readServerFile, saveServerFile } from './serverFiles';
import { serverForm } from './serverRecords';
import { handleSyncTokenError } from './tokenErrors';

export interface ServerSnapshot {
  content: string;
  lastModified: number;
}

/** The server's copy of a document, or null when it has none. */
export async function fetchServerSnapshot(name: string): Promise<ServerSnapshot | null> {
  if (!window.currentUser || !name) return null;
  const answer = await readServerFile(name);
  if (answer.code === 404) return null;
  const data = answer.data as { content?: unknown; last_modified?: unknown } | undefined;
  if (answer.code !== 200 || !data) throw new Error(answer.message || 'Failed to fetch server snapshot');
  const time = Number(data.last_modified);
  return { content: typeof data.content === 'string' ? data.content : '', lastModified: data.last_modified != null && Number.isFinite(time) ? time : Date.now() };
}

function confirmSynced(entry: FileEntry, sent: string): void {
  window.lastSyncedContent[entry.id] = sent;
  delete window.unsavedChanges[entry.id];
  markPendingServerSync(entry.id, false);
}

function adoptServerCopy(entry: FileEntry, snapshot: ServerSnapshot): void {
  Object.assign(entry, { content: snapshot.content, lastModified: snapshot.lastModified, isSynced: true });
  showIfOpen(entry);
  storeLibrary();
  confirmSynced(entry, snapshot.content);
}

function warnBothChanged(entry: FileEntry, background: boolean): void {
  markPendingServerSync(entry.id, true);
  if (background) {
    window.showMessage?.(text('remoteUpdatesKept', '检测到该文件存在远端更新，已保留本地修改等待后续处理'), 'warning');
    return;
  }
  window.showMessage?.(text('conflictServerNewer', '检测到冲突：服务器有更新内容，请先处理冲突'), 'warning');
  Promise.resolve(window.loadFilesFromServer?.(entry.name)).catch((error: unknown) => console.error('从服务器加载文件失败:', error));
}

function isNetworkFailure(error: unknown): boolean {
  const message = errorMessage(error);
  return message === 'Failed to fetch' || message.includes('NetworkError');
}

function reportNetworkFailure(): void {
  if (typeof window.showNetworkErrorBanner === 'function') window.showNetworkErrorBanner();
  else window.showMessage?.(text('networkNotConnected', '网络未连接，请连接网络'), 'error');
}

/**
 * Sends an entry. True: the service holds its content (or the server's newer copy was taken);
 * false: held back (both sides changed, or a token problem). Other failures reject.
 */
async function sendEntry(entry: FileEntry, background: boolean): Promise<boolean> {
  const local = entry.type === 'folder' ? '' : liveText(entry);
  if (entry.type === 'file' && Object.hasOwn(window.lastSyncedContent, entry.id)) {
    const ancestor = window.lastSyncedContent[entry.id];
    const snapshot = await fetchServerSnapshot(entry.name);
    if (snapshot && snapshot.content !== ancestor) {
      if (local !== ancestor) {
        warnBothChanged(entry, background);
        return false;
      }
      adoptServerCopy(entry, snapshot);
      return true;
    }
  }
  const { filename, content } = serverForm(entry, local);
  const answer = await saveServerFile(filename, content);
  if (answer.code === 200) {
    Object.assign(entry, { isSynced: true, lastModified: Date.now() });
    storeLibrary();
    confirmSynced(entry, local);
    return true;
  }
  if (await handleSyncTokenError(answer)) return false;
  throw new Error(answer.message || text('syncSaveFailed', '保存失败'));
}

export async function syncFileToServer(id: string, options: { background?: boolean } = {}): Promise<boolean | undefined> {
  if (!window.currentUser) return undefined;
  const entry = findEntry(id);
  if (!entry) return undefined;
  if (entry.isExternalLocal) {
    window.lastSyncedContent[id] = liveText(entry);
    markPendingServerSync(id, false);
    return true;
  }
  try {
    return await sendEntry(entry, options.background ?? true);
  } catch (error) {
    console.error('同步文件失败:', error);
    if (await handleSyncTokenError(error)) return false;
    if (isNetworkFailure(error)) reportNetworkFailure();
    throw error;
  }
}

/** What follows a local save: mirroring for a logged-in user, a version for an explicit change. */
export async function syncAfterLocalSave(id: string, entry: FileEntry, savedText: string, explicit: boolean, changed: boolean): Promise<void> {
  if (entry.isExternalLocal) {
    window.lastSyncedContent[id] = savedText;
    markPendingServerSync(id, false);
    return;
  }
  if (!window.currentUser) {
    window.lastSyncedContent[id] = savedText;
    return;
  }
  markPendingServerSync(id, true);
  try {
    const stored = await syncFileToServer(id, { background: !explicit });
    if (stored !== true) return;
    if (explicit && changed && typeof window.createHistoryVersion === 'function') {
      await Promise.resolve(window.createHistoryVersion(entry.name, savedText)).catch((error: unknown) => console.error('创建历史版本失败', error));
    }
    markPendingServerSync(id, false);
  } catch {
    // Kept pending: the auto-sync and the next full load send it again.
  }
}
