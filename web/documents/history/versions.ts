// The service's version history of a logged-in user's documents. Reading fails quietly (an
// empty list); changes answer the service's reply so the dialogs can say what went wrong.

import { apiUrl } from '../api/requests';
import type { ServiceAnswer } from '../api/responses';
import { authenticatedFetch } from '../api/session';
import { currentUser } from '../api/storedUser';

/** One stored version, newest first in a list; the first is the current text. */
export interface HistoryVersion {
  version_id: number;
  timestamp: number | string;
  content: string;
  history_id?: unknown;
}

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
    typeof record.content === 'string'
  );
}

/** The document's versions, newest first; [] for a guest or on any failure. */
export async function getFileHistory(filename: string): Promise<HistoryVersion[]> {
  const current = user();
  if (!current) return [];
  try {
    const query = new URLSearchParams({ username: current.username, filename });
    const answer = await authenticatedFetch(apiUrl(`/files/history/list?${query}`));
    const history = (answer.data as { history?: unknown } | undefined)?.history;
    if (answer.code !== 200 || !Array.isArray(history)) return [];
    return history.filter(isVersion).map((version) => ({ ...version, version_id: Number(version.version_id) }));
  } catch (error) {
    console.error('获取历史版本失败', error);
    return [];
  }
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
