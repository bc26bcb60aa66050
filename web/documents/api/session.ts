// Keeping the login alive: whenever an answer is a token error, the renewal token of the login is
// traded for a new token and a new renewal token; requests made through authenticatedFetch do so
// by themselves. The page keeps no password. A renewal that fails signs the user out ("expired");
// whoever follows the session (the account dialogs) tells the user and offers the login.

import { text } from '../../shell/i18n/lookup';
import { showMessage } from '../../shell/messages';
import { ENDPOINTS } from './endpoints';
import { parseJsonResponse } from './parseJsonResponse';
import { callWithoutRenewal, type RequestFields } from './requests';
import type { ServiceAnswer } from './responses';
import { currentUser, forgetUser, rememberSession, storedUserRecord } from './storedUser';
import { isTokenError } from './tokenErrors';
import type { CurrentUser, SessionTokens } from './userRecord';

const RENEWAL_LOCK = 'quillory-session-renewal';

/** Runs `work` while no other tab of this page renews; alone where Web Locks are missing. */
async function exclusively(work: () => Promise<boolean>): Promise<boolean> {
  const locks = typeof navigator === 'undefined' ? undefined : navigator.locks;
  return locks ? await locks.request(RENEWAL_LOCK, work) : work();
}

/**
 * The tokens another tab renewed into since this tab read them. Each renewal token works once and
 * a second use ends the session, so a tab must never send one another tab has already spent.
 */
function renewedElsewhere(user: CurrentUser): SessionTokens | null {
  const stored = storedUserRecord();
  if (!stored?.token || stored.username !== user.username) return null;
  if (stored.token === user.token && stored.renewalToken === user.renewalToken) return null;
  return stored.renewalToken ? { token: stored.token, renewalToken: stored.renewalToken } : { token: stored.token };
}

async function renewToken(): Promise<boolean> {
  const user = currentUser();
  if (!user) return false;
  const adopted = renewedElsewhere(user);
  if (adopted) {
    rememberSession(adopted);
    return true;
  }
  if (!user.renewalToken) return false;
  try {
    const renewed = await callWithoutRenewal(ENDPOINTS.renew, { renewal_token: user.renewalToken });
    // The user may have signed out while the request ran.
    if (!renewed.ok || currentUser()?.username !== user.username) return false;
    rememberSession(renewed.data);
    return true;
  } catch (error) {
    console.error('Token 刷新错误:', error);
    return false;
  }
}

let renewal: Promise<boolean> | null = null;

/** Renews the session's tokens; requests failing together share one renewal. */
export function refreshToken(): Promise<boolean> {
  renewal ??= exclusively(renewToken).finally(() => {
    renewal = null;
  });
  return renewal;
}

const TOKEN_HANDLING_INTERVAL_MS = 5000;
let expiryHandledAt = 0;
let handlingExpiry: Promise<boolean> | null = null;

async function renewOrSignOut(): Promise<boolean> {
  if (await refreshToken()) {
    showMessage(text('tokenRefreshed', '登录状态已刷新'), 'success');
    return true;
  }
  forgetUser('expired');
  return false;
}

/**
 * Renews the token, or signs the user out when that fails. Failures arriving together, or within
 * 5000 ms of the last handling, share its outcome instead of starting a burst of logins.
 */
export function handleTokenExpired(): Promise<boolean> {
  if (handlingExpiry) return handlingExpiry;
  if (Date.now() - expiryHandledAt < TOKEN_HANDLING_INTERVAL_MS) return Promise.resolve(currentUser() !== null);
  expiryHandledAt = Date.now();
  handlingExpiry = renewOrSignOut().finally(() => {
    handlingExpiry = null;
  });
  return handlingExpiry;
}

function withToken(options: RequestInit): RequestInit {
  const headers = new Headers(options.headers);
  const token = currentUser()?.token;
  if (token) headers.set('Authorization', `Bearer ${token}`);
  return { ...options, headers };
}

/**
 * Fetches with the user's token and answers the parsed object. A token error renews the token
 * and repeats the request once; when renewal fails it rejects with "Session expired".
 */
export async function authenticatedFetch(url: string, options: RequestInit = {}): Promise<ServiceAnswer> {
  const answer = await parseJsonResponse(await fetch(url, withToken(options)));
  if (!isTokenError(answer)) return answer;
  if (!(await handleTokenExpired())) throw new Error(text('sessionExpired', '会话已过期'));
  return parseJsonResponse(await fetch(url, withToken(options)));
}

/** Asks the service whether the stored token is still valid; the page never calls it by itself. */
export async function verifyToken(): Promise<boolean> {
  const user = currentUser();
  if (!user?.token) return false;
  try {
    return (await callWithoutRenewal(ENDPOINTS.verify, { username: user.username, token: user.token })).ok;
  } catch (error) {
    console.error('Token 验证错误:', error);
    return false;
  }
}

/**
 * Ends the signed-in user's session on the service, so that neither of its tokens works any more,
 * wherever a copy went. False when the service could not be reached; the tokens then still work
 * until they expire.
 */
export async function endSession(): Promise<boolean> {
  const user = currentUser();
  if (!user?.token && !user?.renewalToken) return true;
  try {
    const fields: RequestFields = user.renewalToken ? { renewal_token: user.renewalToken } : {};
    return (await callWithoutRenewal(ENDPOINTS.logout, fields, user.token)).ok;
  } catch (error) {
    console.error('退出登录请求错误:', error);
    return false;
  }
}
