// The service's file endpoints for the signed-in user. Requests go through authenticatedFetch,
// which renews an expired token once by itself; the first upload and the leaving-page beacon
// carry the token in the body because they cannot wait for a renewal.

import { apiUrl } from '../api/requests';
import type { ServiceAnswer } from '../api/responses';
import { authenticatedFetch } from '../api/session';
import { currentUser } from '../api/storedUser';

function username(): string {
  return currentUser()?.username ?? '';
}

function postAuthenticated(path: string, body: Record<string, unknown>): Promise<ServiceAnswer> {
  return authenticatedFetch(apiUrl(path), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ username: username(), ...body }),
  });
}

export function listServerFiles(): Promise<ServiceAnswer> {
  return authenticatedFetch(apiUrl(`/files?username=${encodeURIComponent(username())}`));
}

export function readServerFile(filename: string): Promise<ServiceAnswer> {
  return authenticatedFetch(
    apiUrl(`/files/content?username=${encodeURIComponent(username())}&filename=${encodeURIComponent(filename)}`),
  );
}

/**
 * Saves `content`. With `expected` (the `last_modified` of the copy it replaces, 0 for none) the
 * service refuses with 409 when it holds another copy by now; null saves whatever it holds.
 */
export function saveServerFile(filename: string, content: string, expected: number | null): Promise<ServiceAnswer> {
  return postAuthenticated('/files/save', {
    filename,
    content,
    ...(expected !== null && { expected_last_modified: expected }),
  });
}

/** Deletes `filename`; with `expected`, only the copy of that time (409 for another). */
export function deleteServerFile(filename: string, expected: number | null): Promise<ServiceAnswer> {
  return postAuthenticated('/files/delete', {
    filename,
    ...(expected !== null && { expected_last_modified: expected }),
  });
}

/** The save request's body when the page is being left; the token travels in it. */
export function beaconBody(filename: string, content: string, expected: number | null): string {
  return JSON.stringify({
    username: username(),
    token: currentUser()?.token ?? '',
    filename,
    content,
    ...(expected !== null && { expected_last_modified: expected }),
  });
}

export function saveAddress(): string {
  return apiUrl('/files/save');
}
