// The signed-in user's editable shares by file name: their documents take the server's text at a
// load instead of raising a conflict. The list is asked for at most every 30000 ms, and belongs
// to one user: another user's list never decides this user's documents.

import { ENDPOINTS } from '../api/endpoints';
import { callService } from '../api/serviceCall';
import { currentUser } from '../api/storedUser';

const SHARE_CACHE_MAX_AGE_MS = 30000;

interface ShareCache {
  readonly username: string | null;
  readonly updatedAt: number;
  readonly filenames: ReadonlySet<string>;
}

const EMPTY: ShareCache = { username: null, updatedAt: 0, filenames: new Set() };

let cache = EMPTY;

/** Forgets the list; a change of session calls it. */
export function clearEditShareCache(): void {
  cache = EMPTY;
}

export async function refreshEditShareCache(force = false): Promise<ReadonlySet<string>> {
  const username = currentUser()?.username;
  if (!username) return editShareNames();
  const fresh = cache.username === username && Date.now() - cache.updatedAt < SHARE_CACHE_MAX_AGE_MS;
  if (!force && fresh) return cache.filenames;
  try {
    const answer = await callService(ENDPOINTS.listShares);
    // The user may have changed while the request ran: that answer is not this user's.
    if (currentUser()?.username === username) {
      // A service without shares refuses the list: no shares, asked again after the interval.
      const editable = answer.ok
        ? answer.data.filter((share) => share.mode === 'edit' && !share.isExpired && share.filename)
        : [];
      cache = { username, updatedAt: Date.now(), filenames: new Set(editable.map((share) => share.filename)) };
    }
  } catch (error) {
    console.error('刷新共享缓存失败:', error);
  }
  return editShareNames();
}

/** The current user's editable shares; none when the cache holds another user's. */
export function editShareNames(): ReadonlySet<string> {
  return cache.username === currentUser()?.username ? cache.filenames : EMPTY.filenames;
}
