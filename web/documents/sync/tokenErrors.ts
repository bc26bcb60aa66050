// Token problems met while synchronising: renewed at most once per 5000 ms, so a burst of
// failing requests does not start a burst of logins.

import { text } from '../../shell/i18n/lookup';
import { forgetUser } from '../account/storedUser';
import { looksLikeTokenFailure } from './syncPlan';

const TOKEN_HANDLING_INTERVAL_MS = 5000;
let handling = false;
let handledAt = 0;

async function expireSession(): Promise<void> {
  if (typeof window.handleTokenExpired === 'function') {
    await window.handleTokenExpired();
    return;
  }
  forgetUser();
  window.showUserInfo?.();
  window.showMessage?.(text('sessionExpiredPleaseLogin', '登录会话已过期，请重新登录'), 'warning');
  window.showLoginModal?.();
}

/** True when the failure was a token problem (renewal started or recently done), else false. */
export async function handleSyncTokenError(failure: unknown): Promise<boolean> {
  const isTokenError = window.isTokenError ?? (() => false);
  if (!looksLikeTokenFailure(failure, isTokenError) || !window.currentUser) return false;
  if (handling || Date.now() - handledAt < TOKEN_HANDLING_INTERVAL_MS) return true;
  handling = true;
  handledAt = Date.now();
  try {
    await expireSession();
  } finally {
    handling = false;
  }
  return true;
}
