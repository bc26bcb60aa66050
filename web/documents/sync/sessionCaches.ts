// What sync remembers about one account's service (its editable shares, the conflicts already
// announced) is forgotten when that account signs out or another signs in.

import { onSessionChange } from '../api/storedUser';
import { clearEditShareCache } from './shareCache';
import { forgetAnnouncements } from './syncFile';

export function clearAccountCachesOnSessionChange(): void {
  onSessionChange((event) => {
    if (event.kind === 'loginRequested') return;
    clearEditShareCache();
    forgetAnnouncements();
  });
}
