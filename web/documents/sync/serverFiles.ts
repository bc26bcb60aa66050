// The service's file endpoints for the signed-in user. Requests go through authenticatedFetch,
// which renews an expired token once by itself; the first upload and the leaving-page beacon
// carry the token in the body because they cannot wait for a renewal.

import { apiUrl, postJson } from '../api/requests';
import type { ServiceAnswer } from '../api/responses';
import { authenticatedFetch } from '../api/session';
import { currentUser } from '../api/storedUser';

function username(): string {
  return currentUser()?.username ?? '';
}

function postAuthenticated(path: string, body: Record<string, unknown>): Promise<ServiceAnswer> {
  return authenticatedFetch(apiUrl(path), { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ username: username(), ...body }) });
}

export function listServerFiles(): Promise<ServiceAnswer> {
  return authenticatedFetch(apiUrl(`/files?username=${encodeURIComponent(username())}`));
}

export function readServerFile(filename: string): Promise<ServiceAnswer> {
  return authenticatedFetch(apiUrl(`/files/content?username=${encodeURIComponent(username())}&filename=${encodeURIComponent(filename)}`));
}

export function saveServerFile(filename: string, content: string): Promise<ServiceAnswer> {
  return postAuthenticated('/files/save', { filename, content });
}

export function deleteServerFile(filename: string): Promise<ServiceAnswer> {
  return postAuthenticated('/files/delete', { filename });
}

/** The first upload of new local entries: token in the body, no renewal here. */
export function uploadServerFile(filename: string, content: string): Promise<ServiceAnswer> {
  return postJson('/files/save', { username: username(), token: currentUser()?.token ?? '', filename, content });
}

/** The save request's body when the page is being left. */
export function beaconBody(filename: string, content: string): string {
  return JSON.stringify({ username: username(), token: currentUser()?.token ?? '', filename, content });
}

export function saveAddress(): string {
  return apiUrl('/files/save');
}
