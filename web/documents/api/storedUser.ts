// The signed-in user: who it is and the session's tokens. The page keeps no password; renewals
// use the renewal token (session.ts). The record lives in the library state, so every part of the
// page sees one user; the session's changes (signed in, signed out and why) reach whoever
// subscribed.

import { DATABASES, STORAGE_KEYS } from '../../shell/storageKeys';
import { readStoredJson } from '../../shell/storage';
import { dispatch, libraryState, subscribe } from '../library/store';
import type { CurrentUser, SessionTokens } from './userRecord';

export type { CurrentUser };

export type SignOutReason = 'logout' | 'expired' | 'accountDeleted';

let lastSignOutReason: SignOutReason = 'logout';

export function currentUser(): CurrentUser | null {
  return libraryState().user;
}

type StoredRecord = Record<string, unknown> & { username: string };

function isStoredRecord(value: unknown): value is StoredRecord {
  return !!value && typeof value === 'object' && typeof (value as StoredRecord).username === 'string';
}

/** The fields this version keeps: an earlier version's password, clear or sealed, is left out. */
function userOf(record: StoredRecord): CurrentUser {
  const { username, token, renewalToken } = record;
  return {
    username,
    ...(typeof token === 'string' && { token }),
    ...(typeof renewalToken === 'string' && { renewalToken }),
  };
}

function holdsPassword(record: StoredRecord): boolean {
  return 'password' in record || 'sealedPassword' in record;
}

/** The record on the device, read afresh: another tab may have renewed the session meanwhile. */
export function storedUserRecord(): CurrentUser | null {
  const stored = readStoredJson<StoredRecord | null>(STORAGE_KEYS.user, null, isStoredRecord);
  return stored ? userOf(stored) : null;
}

/**
 * At start: the user record the device kept, if any. An earlier version's record may hold the
 * password, in the clear or sealed under a key in IndexedDB; the record is stored again without
 * it (signing in writes it), and the key goes too.
 */
export function restoreStoredUser(): void {
  const stored = readStoredJson<StoredRecord | null>(STORAGE_KEYS.user, null, isStoredRecord);
  if (!stored) return;
  dispatch({ type: 'signIn', user: userOf(stored) });
  if (holdsPassword(stored)) {
    try {
      indexedDB.deleteDatabase(DATABASES.accountKeys.name);
    } catch (error) {
      // Without the sealed password the key opens nothing; it stays until a later start.
      console.error('Failed to delete the old password key:', error);
    }
  }
}

/** Signs the user in on this page with the tokens of a login. */
export function rememberUser(username: string, session: SessionTokens): void {
  dispatch({ type: 'signIn', user: { username, ...session } });
}

/** The renewed tokens of the same user's session. */
export function rememberSession(session: SessionTokens): void {
  const user = currentUser();
  if (user) dispatch({ type: 'updateUser', user: { username: user.username, ...session } });
}

/** Signs the user out on this page; the library stays on the device. */
export function forgetUser(reason: SignOutReason = 'logout'): void {
  lastSignOutReason = reason;
  dispatch({ type: 'signOut' });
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
