// The user's editable shares by file name: their documents take the server's text at a load
// instead of raising a conflict. The list is asked for at most every 30000 ms.

import { apiUrl } from '../api/requests';
import { authenticatedFetch } from '../api/session';
import { currentUser } from '../api/storedUser';

const SHARE_CACHE_MAX_AGE_MS = 30000;

interface ShareRecord {
  mode?: unknown;
  is_expired?: unknown;
  filename?: unknown;
}

let cache: { updatedAt: number; byFilename: Record<string, ShareRecord> } = { updatedAt: 0, byFilename: {} };

export async function refreshEditShareCache(force = false): Promise<Record<string, ShareRecord>> {
  const user = currentUser();
  if (!user) return cache.byFilename;
  if (!force && cache.updatedAt && Date.now() - cache.updatedAt < SHARE_CACHE_MAX_AGE_MS) return cache.byFilename;
  try {
    const answer = await authenticatedFetch(apiUrl(`/share/list?username=${encodeURIComponent(user.username)}`));
    const shares = (answer.data as { shares?: unknown } | undefined)?.shares;
    const byFilename: Record<string, ShareRecord> = {};
    if (answer.code === 200 && Array.isArray(shares)) {
      for (const share of shares as ShareRecord[]) {
        if (share?.mode === 'edit' && !share.is_expired && typeof share.filename === 'string' && share.filename)
          byFilename[share.filename] = share;
      }
    }
    cache = { updatedAt: Date.now(), byFilename };
  } catch (error) {
    console.error('刷新共享缓存失败:', error);
  }
  return cache.byFilename;
}

export function editShareNames(): Set<string> {
  return new Set(Object.keys(cache.byFilename));
}
