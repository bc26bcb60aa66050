// Keeping the login alive: the token is renewed by logging in again with the stored password
// whenever an answer is a token error, and requests made through authenticatedFetch do so by
// themselves. A renewal that fails signs the user out ("expired"); whoever follows the session
// (the account dialogs) tells the user and offers the login.

import { text } from '../../shell/i18n/lookup';
import { showMessage } from '../../shell/messages';
import { requestLogin } from './login';
import { parseJsonResponse } from './parseJsonResponse';
import { postJson } from './requests';
import type { ServiceAnswer } from './responses';
import { currentUser, forgetUser, getStoredPassword, rememberToken } from './storedUser';
import { isTokenError } from './tokenErrors';

async function renewToken(): Promise<boolean> {
  const user = currentUser();
  if (!user) return false;
  const password = await getStoredPassword();
  if (!password) return false;
  try {
    const { token } = await requestLogin(user.username, password);
    // The user may have signed out while the request ran.
    if (!token || currentUser()?.username !== user.username) return false;
    rememberToken(token);
    return true;
  } catch (error) {
    console.error('Token 刷新错误:', error);
    return false;
  }
}

let renewal: Promise<boolean> | null = null;

/** Logs in again with the stored password; requests failing together share one renewal. */
export function refreshToken(): Promise<boolean> {
  renewal ??= renewToken().finally(() => {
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
    const answer: ServiceAnswer = await postJson('/auth/verify', { username: user.username, token: user.token });
    return answer.code === 200;
  } catch (error) {
    console.error('Token 验证错误:', error);
    return false;
  }
}
