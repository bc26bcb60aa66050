// Keeping the login alive: the token is renewed by logging in again with the stored password
// whenever an answer is a token error, and requests made through authenticatedFetch do so by
// themselves.

import { forgetUser, getStoredPassword, rememberToken } from '../account/storedUser';
import { text } from '../../shell/i18n/lookup';
import { parseJsonResponse } from './parseJsonResponse';
import { postJson } from './requests';
import type { ServiceAnswer } from './responses';
import { isTokenError } from './tokenErrors';

interface LoginData {
  token?: unknown;
}

async function renewToken(): Promise<boolean> {
  const user = window.currentUser;
  if (!user) return false;
  const password = await getStoredPassword();
  if (!password) return false;
  try {
    const answer = await postJson<LoginData>('/auth/login', { username: user.username, password });
    const token = answer.data?.token;
    if (answer.code !== 200 || typeof token !== 'string' || !token) return false;
    // The user may have logged out while the request ran.
    if (window.currentUser !== user) return false;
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

/** Renews the token, or logs the user out and opens the login dialog when that fails. */
export async function handleTokenExpired(): Promise<boolean> {
  if (await refreshToken()) {
    window.showMessage?.(text('tokenRefreshed', '登录状态已刷新'), 'success');
    return true;
  }
  forgetUser();
  window.showUserInfo?.();
  window.showMessage?.(text('sessionExpiredPleaseLogin', '登录会话已过期，请重新登录'), 'warning');
  window.showLoginModal?.();
  return false;
}

function withToken(options: RequestInit): RequestInit {
  const headers = new Headers(options.headers);
  const token = window.currentUser?.token;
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
  const user = window.currentUser;
  if (!user?.token) return false;
  try {
    const answer: ServiceAnswer = await postJson('/auth/verify', { username: user.username, token: user.token });
    return answer.code === 200;
  } catch (error) {
    console.error('Token 验证错误:', error);
    return false;
  }
}
