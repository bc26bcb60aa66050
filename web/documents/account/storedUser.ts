// The logged-in user record, window.currentUser, kept under "vditor_user". Its password is
// stored sealed (passwordVault.ts) and opened only for the request that sends it. Records of
// older versions that still hold the password in the clear are sealed on first use.

import type { CurrentUser } from '../../globals';
import { removeStored, writeStored } from '../../shell/storage';
import { canSealSecrets, isSealedSecret, openSecret, sealSecret } from './passwordVault';

const USER_KEY = 'vditor_user';

// Where WebCrypto is unavailable (a page served over plain http from another machine) the
// password lives only as long as the page, never in storage: renewal then works until reload.
let unsealedPassword: { username: string; password: string } | null = null;

function save(user: CurrentUser): void {
  writeStored(USER_KEY, JSON.stringify(user));
}

async function attachPassword(user: CurrentUser, password: string): Promise<void> {
  delete (user as { password?: unknown }).password;
  delete user.sealedPassword;
  unsealedPassword = null;
  if (canSealSecrets()) {
    try {
      user.sealedPassword = await sealSecret(password);
      return;
    } catch (error) {
      console.error('Failed to seal the account password:', error);
    }
  }
  unsealedPassword = { username: user.username, password };
}

/** Logs the user in on this page: sets window.currentUser and stores it, the password sealed. */
export async function rememberUser(username: string, token: string, password: string): Promise<void> {
  const user: CurrentUser = { username, token };
  await attachPassword(user, password);
  window.currentUser = user;
  save(user);
}

/** Stores a new token (renewal) in the current record. */
export function rememberToken(token: string): void {
  const user = window.currentUser;
  if (!user) return;
  user.token = token;
  save(user);
}

/** Replaces the stored password (after a password change). */
export async function rememberPassword(password: string): Promise<void> {
  const user = window.currentUser;
  if (!user) return;
  await attachPassword(user, password);
  if (window.currentUser === user) save(user);
}

/** Logs the user out on this page; the library stays. */
export function forgetUser(): void {
  window.currentUser = null;
  unsealedPassword = null;
  removeStored(USER_KEY);
}

function legacyPassword(user: CurrentUser): string | null {
  const value = (user as { password?: unknown }).password;
  return typeof value === 'string' && value ? value : null;
}

/** The password to send for the logged-in user, or null when none is stored or it cannot be opened. */
export async function getStoredPassword(): Promise<string | null> {
  const user = window.currentUser;
  if (!user) return null;
  const legacy = legacyPassword(user);
  if (legacy !== null) {
    await rememberPassword(legacy);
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

/** At start: a record written in the clear by an older version is sealed at once. */
export function sealLegacyPassword(): void {
  const user = window.currentUser;
  if (user && legacyPassword(user) !== null) void getStoredPassword();
}
