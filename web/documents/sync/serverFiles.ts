// The service's file endpoints, for the logged-in user. Requests go through authenticatedFetch,
// which renews an expired token once by itself; the first upload and the leaving-page beacon
// carry the token in the body because they cannot wait for a renewal.

import { apiUrl, postJson } from '../api/requests';
import type { ServiceAnswer } from '../api/responses';

function username(): string {
  return window.currentUser?.username ?? '';
}

function authenticated(path: string, options: RequestInit = {}): Promise<ServiceAnswer> {
  if (typeof window.authenticatedFetch !== 'function') throw new Error('authenticatedFetch unavailable');
  return window.authenticatedFetch(apiUrl(path), options);
}

function postAuthenticated(path: string, body: Record<string, unknown>): Promise<ServiceAnswer> {
  return authenticated(path, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ username: username(), ...body }) });
}

export function listServerFiles(): Promise<ServiceAnswer> {
  return authenticated(`/files?username=${encodeURIComponent(username())}`);
}

export function readServerFile(filename: string): Promise<ServiceAnswer> {
  return authenticated(`/files/content?username=${encodeURIComponent(username())}&filename=${encodeURIComponent(filename)}`);
}

export function saveServerFile(filename: string, content: string): Promise<ServiceAnswer> {
  return postAuthenticated('/files/save', { filename, content });
}

/** The first upload of new local entries: token in the body, no renewal here. */
export function uploadServerFile(filename: string, content: string): Promise<ServiceAnswer> {
  return postJson('/files/save', { username: username(), token: window.currentUser?.token ?? '', filename, content });
}

/** The raw delete request: its HTTP status matters before the body. */
export function deleteServerFileRequest(filename: string): Promise<Response> {
  const headers = new Headers({ 'Content-Type': 'application/json' });
  const token = window.currentUser?.token;
  if (token) headers.set('Authorization', `Bearer ${token}`);
  return fetch(apiUrl('/files/delete'), { method: 'POST', headers, body: JSON.stringify({ username: username(), filename }) });
}

/** The save request's body when the page is being left. */
export function beaconBody(filename: string, content: string): string {
  return JSON.stringify({ username: username(), token: window.currentUser?.token ?? '', filename, content });
}

export function saveAddress(): string {
  return apiUrl('/files/save');
}
