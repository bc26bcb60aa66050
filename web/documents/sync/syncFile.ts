// Mirroring one entry on the service. Before a document is sent, the service's copy is compared
// with the base (the text both sides last agreed on): a copy changed elsewhere is never
// overwritten without the user, and a document deleted elsewhere is not brought back unless this
// device changed it.

import { errorMessage } from '../../shell/errors';
import { text } from '../../shell/i18n/lookup';
import { showMessage } from '../../shell/messages';
import { showNetworkErrorBanner } from '../../shell/startup/topNotice';
import { handleTokenExpired } from '../api/session';
import { currentUser } from '../api/storedUser';
import { isTokenError } from '../api/tokenErrors';
import { liveText, setEditorContentForFile } from '../library/editorContent';
import type { FileEntry } from '../library/entries';
import { dispatch, findEntry, libraryState } from '../library/store';
import { decideDocument } from './decisions';
import { readServerFile, saveServerFile } from './serverFiles';
import { serverForm } from './serverRecords';

export interface ServerSnapshot {
  content: string;
  lastModified: number;
}

/** The service's copy of a document, or null when it has none. */
export async function fetchServerSnapshot(name: string): Promise<ServerSnapshot | null> {
  if (!currentUser() || !name) return null;
  const answer = await readServerFile(name);
  if (answer.code === 404) return null;
  if (!answer.ok) throw new Error(answer.message || 'Failed to fetch server snapshot');
  return { content: answer.data.content, lastModified: answer.data.lastModified ?? Date.now() };
}

/** A token problem: renewed, or the user signed out. True when `failure` was one. */
export async function handleSyncTokenError(failure: unknown): Promise<boolean> {
  if (!isTokenError(failure) || !currentUser()) return false;
  await handleTokenExpired();
  return true;
}

export function isNetworkFailure(error: unknown): boolean {
  const message = errorMessage(error);
  return message === 'Failed to fetch' || message.includes('NetworkError') || message.includes('Load failed');
}

/** Puts a text taken from the service into the editor when its document is open. */
export function showIfOpen(id: string): void {
  const entry = findEntry(id);
  if (entry && entry.id === libraryState().currentFileId) setEditorContentForFile(entry.id, entry.content ?? '');
}

// Each held-back document is announced once per text, not at every background pass.
const announced = new Map<string, string>();

export function forgetAnnouncements(): void {
  announced.clear();
}

/**
 * Keeps a document this device and the service both changed (or that the service dropped after
 * this device changed it) pending. A background pass only warns; a foreground caller raises the
 * conflict dialog (saveCurrentFile does, through the full load).
 */
export function holdBack(entry: FileEntry, local: string, background: boolean, deletedElsewhere: boolean): void {
  dispatch({ type: 'markPending', ids: [entry.id], pending: true });
  if (!background) {
    showMessage(text('conflictServerNewer', '检测到冲突：服务器有更新内容，请先处理冲突'), 'warning');
    return;
  }
  if (announced.get(entry.id) === local) return;
  announced.set(entry.id, local);
  const key = deletedElsewhere ? 'remoteDeletedLocalKept' : 'remoteUpdatesKept';
  const fallback = deletedElsewhere
    ? '该文件已在其他设备删除，本地修改已保留，保存时可选择重新上传'
    : '检测到该文件存在远端更新，已保留本地修改等待后续处理';
  showMessage(text(key, fallback), 'warning');
}

/** What sending one entry came to. */
export type SyncOutcome = 'stored' | 'taken' | 'removed' | 'conflict' | 'tokenProblem';

/**
 * Sends `local` as the copy that replaces the service's copy of time `expected` (0: none; null:
 * whatever it holds). 'changed' when the service holds another copy by now.
 */
async function sendDocument(
  entry: FileEntry,
  local: string,
  expected: number | null,
): Promise<SyncOutcome | 'changed'> {
  const { filename, content } = serverForm(entry, local);
  const answer = await saveServerFile(filename, content, expected);
  if (answer.ok) {
    dispatch({ type: 'confirmSynced', id: entry.id, text: local, at: answer.data });
    return 'stored';
  }
  if (answer.code === 409) return 'changed';
  if (await handleSyncTokenError(answer)) return 'tokenProblem';
  throw new Error(answer.message || text('syncSaveFailed', '保存失败'));
}

/** Compares with the service's copy as it is now and does what the three texts decide. */
async function reconcileDocument(entry: FileEntry, background: boolean, attempts: number): Promise<SyncOutcome> {
  const snapshot = await fetchServerSnapshot(entry.name);
  // Read after the request: what the user typed meanwhile is part of the decision.
  const current = findEntry(entry.id);
  if (!current) return 'removed';
  const local = liveText(current);
  const verdict = decideDocument({
    local,
    remote: snapshot?.content ?? null,
    base: libraryState().synced[entry.id],
    wasSynced: current.isSynced === true,
  });
  switch (verdict) {
    case 'agreed':
      dispatch({ type: 'confirmSynced', id: entry.id, text: local, at: snapshot?.lastModified ?? 0 });
      return 'stored';
    case 'send': {
      const sent = await sendDocument(current, local, snapshot?.lastModified ?? 0);
      // Another device saved between the look and the send: look again, a few times at most.
      if (sent !== 'changed') return sent;
      if (attempts > 1) return reconcileDocument(entry, background, attempts - 1);
      holdBack(current, local, background, false);
      return 'conflict';
    }
    case 'take':
      dispatch({
        type: 'takeServerCopy',
        id: entry.id,
        content: snapshot!.content,
        lastModified: snapshot!.lastModified,
      });
      showIfOpen(entry.id);
      return 'taken';
    case 'deletedElsewhere':
      dispatch({ type: 'remove', ids: [entry.id] });
      showMessage(`${text('deletedOnOtherDevice', '已在其他设备删除：')}${entry.name}`, 'info');
      return 'removed';
    case 'contentConflict':
    case 'deleteConflict':
      holdBack(current, local, background, verdict === 'deleteConflict');
      return 'conflict';
  }
}

const RECONCILE_ATTEMPTS = 3;

async function syncDocument(entry: FileEntry, background: boolean): Promise<SyncOutcome> {
  if (entry.type === 'folder') {
    const sent = await sendDocument(entry, '', null);
    return sent === 'changed' ? 'stored' : sent;
  }
  const state = libraryState();
  const base = state.synced[entry.id];
  const at = state.syncedAt[entry.id];
  const local = liveText(entry);
  // Changed here since the copy both hold: sent as the successor of that copy, in one request.
  if (base !== undefined && at !== undefined && local !== base) {
    const sent = await sendDocument(entry, local, at);
    if (sent !== 'changed') return sent;
  }
  return reconcileDocument(entry, background, RECONCILE_ATTEMPTS);
}

/**
 * Sends an entry and answers what came of it; undefined for a guest or an unknown id. A network
 * failure also shows the network notice; failures reject.
 */
export async function syncEntry(id: string, background: boolean): Promise<SyncOutcome | undefined> {
  if (!currentUser()) return undefined;
  const entry = findEntry(id);
  if (!entry) return undefined;
  if (entry.isExternalLocal) {
    dispatch({ type: 'markPending', ids: [id], pending: false });
    return 'stored';
  }
  try {
    return await syncDocument(entry, background);
  } catch (error) {
    console.error('同步文件失败:', error);
    if (await handleSyncTokenError(error)) return 'tokenProblem';
    if (isNetworkFailure(error)) showNetworkErrorBanner();
    throw error;
  }
}

/**
 * Sends an entry. True: the service holds its content (or its newer copy was taken, or the
 * document was deleted elsewhere); false: held back (a conflict, or a token problem).
 */
export async function syncFileToServer(
  id: string,
  options: { background?: boolean } = {},
): Promise<boolean | undefined> {
  const outcome = await syncEntry(id, options.background ?? true);
  return outcome === undefined ? undefined : outcome !== 'conflict' && outcome !== 'tokenProblem';
}
