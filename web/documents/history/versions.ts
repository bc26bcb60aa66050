// The service's version history of a logged-in user's documents. Reading fails quietly (an
// empty list); changes answer the service's reply so the dialogs can say what went wrong.

import { ENDPOINTS, type HistoryPage } from '../api/endpoints';
import { callService } from '../api/serviceCall';
import { currentUser } from '../api/storedUser';

export type { HistoryPage, HistoryVersion } from '../api/endpoints';

/** Versions per page of the history dialog. */
export const HISTORY_PAGE_SIZE = 50;

function signedIn(): boolean {
  return !!currentUser()?.token;
}

/**
 * Keeps the text as a new version; false for a guest or when the service refuses it. The service
 * keeps no second version of the text its newest version already holds.
 */
export async function createHistoryVersion(filename: string, content: string): Promise<boolean> {
  if (!signedIn()) return false;
  try {
    return (await callService(ENDPOINTS.createVersion, { filename, content, timestamp: Date.now() })).ok;
  } catch (error) {
    console.error('创建历史版本失败', error);
    throw error;
  }
}

const NO_HISTORY: HistoryPage = { versions: [], total: 0 };

/**
 * A page of the document's versions, newest first, starting after the `offset` newest; an empty
 * page for a guest or on any failure.
 */
export async function getFileHistory(filename: string, offset = 0): Promise<HistoryPage> {
  if (!signedIn()) return NO_HISTORY;
  try {
    const answer = await callService(ENDPOINTS.listVersions, { filename, offset, limit: HISTORY_PAGE_SIZE });
    return answer.ok ? answer.data : NO_HISTORY;
  } catch (error) {
    console.error('获取历史版本失败', error);
    return NO_HISTORY;
  }
}

/** The whole text of one version; rejects with the service's reason when it cannot be read. */
export async function getVersionContent(filename: string, versionId: number): Promise<string> {
  if (!signedIn()) throw new Error('Not logged in');
  const answer = await callService(ENDPOINTS.readVersion, { filename, version_id: versionId });
  if (!answer.ok) throw new Error(answer.message || String(answer.code));
  return answer.data;
}

/** Restores a version on the service (its copy and its history). */
export function restoreVersionOnServer(filename: string, versionId: number) {
  return callService(ENDPOINTS.restoreVersion, { filename, version_id: versionId });
}

/** Deletes one version, or every version when `versionId` is 0. */
export function deleteVersionsOnServer(filename: string, versionId: number) {
  return callService(ENDPOINTS.deleteVersions, { filename, version_id: versionId });
}

export function deleteSelectedOnServer(filename: string, versionIds: number[]) {
  return callService(ENDPOINTS.deleteVersions, { filename, version_ids: versionIds });
}
