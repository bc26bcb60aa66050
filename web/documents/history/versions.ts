// The service's version history of a logged-in user's documents. Reading fails quietly (an
// empty list); changes answer the service's reply so the dialogs can say what went wrong.

import { apiUrl } from '../api/requests';
import type { ServiceAnswer } from '../api/responses';
import { authenticatedFetch } from '../api/session';
import { currentUser } from '../api/storedUser';

/**
 * One stored version as the list shows it, newest first; the first is the current text. The list
 * carries only the start of each text: the whole text is fetched when it is needed.
 */
export interface HistoryVersion {
  version_id: number;
  timestamp: number | string;
  /** Bytes of the whole text. */
  size: number;
  /** The text's first 200 characters. */
  excerpt: string;
}

/** A page of the history and how many versions there are in all. */
export interface HistoryPage {
  versions: HistoryVersion[];
  total: number;
}

/** Versions per page of the history dialog. */
export const HISTORY_PAGE_SIZE = 50;

function user() {
  const current = currentUser();
  return current?.token ? current : null;
}

function postWithToken(path: string, body: Record<string, unknown>): Promise<ServiceAnswer> {
  return authenticatedFetch(apiUrl(path), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
}

/**
 * Keeps the text as a new version; false for a guest or when the service refuses it. The service
 * keeps no second version of the text its newest version already holds.
 */
export async function createHistoryVersion(filename: string, content: string): Promise<boolean> {
  const current = user();
  if (!current) return false;
  try {
    const answer = await postWithToken('/files/history/create', {
      username: current.username,
      filename,
      content,
      timestamp: Date.now(),
    });
    return answer.code === 200;
  } catch (error) {
    console.error('创建历史版本失败', error);
    throw error;
  }
}

function isVersion(value: unknown): value is HistoryVersion {
  const record = value as HistoryVersion | null;
  return (
    !!record &&
    typeof record === 'object' &&
    Number.isFinite(Number(record.version_id)) &&
    typeof record.excerpt === 'string'
  );
}

const NO_HISTORY: HistoryPage = { versions: [], total: 0 };

/**
 * A page of the document's versions, newest first, starting after the `offset` newest; an empty
 * page for a guest or on any failure.
 */
export async function getFileHistory(filename: string, offset = 0): Promise<HistoryPage> {
  const current = user();
  if (!current) return NO_HISTORY;
  try {
    const query = new URLSearchParams({
      username: current.username,
      filename,
      offset: String(offset),
      limit: String(HISTORY_PAGE_SIZE),
    });
    const answer = await authenticatedFetch(apiUrl(`/files/history/list?${query}`));
    const data = answer.data as { history?: unknown; total?: unknown } | undefined;
    if (answer.code !== 200 || !Array.isArray(data?.history)) return NO_HISTORY;
    const versions = data.history
      .filter(isVersion)
      .map((version) => ({ ...version, version_id: Number(version.version_id), size: Number(version.size) || 0 }));
    const total = Number(data.total);
    return { versions, total: Number.isFinite(total) ? total : offset + versions.length };
  } catch (error) {
    console.error('获取历史版本失败', error);
    return NO_HISTORY;
  }
}

/** The whole text of one version; rejects with the service's reason when it cannot be read. */
export async function getVersionContent(filename: string, versionId: number): Promise<string> {
  const current = user();
  if (!current) throw new Error('Not logged in');
  const query = new URLSearchParams({ username: current.username, filename, version_id: String(versionId) });
  const answer = await authenticatedFetch(apiUrl(`/files/history/version?${query}`));
  const content = (answer.data as { content?: unknown } | undefined)?.content;
  if (answer.code !== 200 || typeof content !== 'string') {
    throw new Error(typeof answer.message === 'string' && answer.message ? answer.message : String(answer.code));
  }
  return content;
}

/** Restores a version on the service (its copy and its history). */
export function restoreVersionOnServer(filename: string, versionId: number): Promise<ServiceAnswer> {
  return postWithToken('/files/history/restore', { username: user()?.username ?? '', filename, version_id: versionId });
}

/** Deletes one version, or every version when `versionId` is 0. */
export function deleteVersionsOnServer(filename: string, versionId: number): Promise<ServiceAnswer> {
  return postWithToken('/files/history/delete', { username: user()?.username ?? '', filename, version_id: versionId });
}

export function deleteSelectedOnServer(filename: string, versionIds: number[]): Promise<ServiceAnswer> {
  return postWithToken('/files/history/delete', {
    username: user()?.username ?? '',
    filename,
    version_ids: versionIds,
  });
}
