// The signed-in user: who it is, the token, and the password sealed for renewals
// (passwordVault.ts). The record lives in the library state, so every part of the page sees one
// user; the session's changes (signed in, signed out and why) reach whoever subscribed.

import { STORAGE_KEYS } from '../../shell/storageKeys';
import { readStoredJson } from '../../shell/storage';
import { dispatch, libraryState, subscribe } from '../library/store';
import { canSealSecrets, isSealedSecret, openSecret, sealSecret } from './passwordVault';
import type { CurrentUser } from './userRecord';

export type { CurrentUser };

export type SignOutReason = 'logout' | 'expired' | 'accountDeleted';

// Where WebCrypto is unavailable (a page served over plain http from another machine) the
// password lives only as long as the page, never in storage: renewal then works until reload.
let unsealedPassword: { username: string; password: string } | null = null;
let lastSignOutReason: SignOutReason = 'logout';

export function currentUser(): CurrentUser | null {
  return libraryState().user;
}

/** The record of an earlier version may hold the password in the clear; it is sealed on first use. */
function legacyPassword(user: CurrentUser): string | null {
  const value = (user as { password?: unknown }).password;
  return typeof value === 'string' && value ? value : null;
}

async function withPassword(user: CurrentUser, password: string): Promise<CurrentUser> {
  const { username, token } = user;
  unsealedPassword = null;
  if (canSealSecrets()) {
    try {
      return { username, token, sealedPassword: await sealSecret(password) };
    } catch (error) {
      console.error('Failed to seal the account password:', error);
    }
  }
  unsealedPassword = { username, password };
  return { username, token };
}

/** At start: the user record the device kept, if any. */
export function restoreStoredUser(): void {
  const stored = readStoredJson<CurrentUser | null>(
    STORAGE_KEYS.user,
    null,
    (value) => !!value && typeof value === 'object' && typeof (value as CurrentUser).username === 'string',
  );
  if (stored) dispatch({ type: 'signIn', user: stored });
  if (stored && legacyPassword(stored) !== null) void getStoredPassword();
}

/** Signs the user in on this page; the record is stored with the password sealed. */
export async function rememberUser(username: string, token: string, password: string): Promise<void> {
  dispatch({ type: 'signIn', user: await withPassword({ username, token }, password) });
}

/** A renewed token for the same user. */
export function rememberToken(token: string): void {
  const user = currentUser();
  if (user) dispatch({ type: 'updateUser', user: { ...user, token } });
}

/** Replaces the stored password (after a password change). */
export async function rememberPassword(password: string): Promise<void> {
  const user = currentUser();
  if (!user) return;
  const updated = await withPassword(user, password);
  if (currentUser()?.username === user.username) dispatch({ type: 'updateUser', user: updated });
}

/** Signs the user out on this page; the library stays on the device. */
export function forgetUser(reason: SignOutReason = 'logout'): void {
  unsealedPassword = null;
  lastSignOutReason = reason;
  dispatch({ type: 'signOut' });
}

/** The password to send for the signed-in user, or null when none is kept or it cannot be opened. */
export async function getStoredPassword(): Promise<string | null> {
  const user = currentUser();
  if (!user) return null;
  const legacy = legacyPassword(user);
  if (legacy !== null) {
    const sealed = await withPassword(user, legacy);
    if (currentUser()?.username === user.username) dispatch({ type: 'updateUser', user: sealed });
    return legacy;
  }
  if (isSealedSecret(user.sealedPassword)) {
    try {
      return await openSecret(user.sealedPassword);
    } catch (error) {
      console.error('Failed to open the stored account password:', error);
      return null;
    }
  }
  return unsealedPassword?.username === user.username ? unsealedPassword.password : null;
}

export type SessionEvent =
  | { kind: 'signedIn'; user: CurrentUser }
  | { kind: 'signedOut'; reason: SignOutReason }
  /** Something offered the user a login (a rate-limit notice for a guest, say). */
  | { kind: 'loginRequested' };

const sessionListeners = new Set<(event: SessionEvent) => void>();

function tellSession(event: SessionEvent): void {
  for (const listener of [...sessionListeners]) listener(event);
}

subscribe((next, previous) => {
  if (next.user?.username === previous.user?.username) return;
  tellSession(next.user ? { kind: 'signedIn', user: next.user } : { kind: 'signedOut', reason: lastSignOutReason });
});

/** Calls `listener` on every session event (not on token renewals); answers the unsubscribe. */
export function onSessionChange(listener: (event: SessionEvent) => void): () => void {
  sessionListeners.add(listener);
  return () => sessionListeners.delete(listener);
}

/** Asks whoever shows the login dialog to show it. */
export function requestLoginDialog(): void {
  tellSession({ kind: 'loginRequested' });
}
