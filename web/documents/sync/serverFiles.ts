// The service's file endpoints for the signed-in user. Requests go through callService, which
// renews an expired token once by itself; the leaving-page beacon carries the token in the body
// because it cannot wait for a renewal.

import { ENDPOINTS } from '../api/endpoints';
import { apiUrl } from '../api/requests';
import { callService } from '../api/serviceCall';
import { currentUser } from '../api/storedUser';

export function listServerFiles() {
  return callService(ENDPOINTS.listFiles);
}

export function readServerFile(filename: string) {
  return callService(ENDPOINTS.readFile, { filename });
}

/**
 * Saves `content`. With `expected` (the `last_modified` of the copy it replaces, 0 for none) the
 * service refuses with 409 when it holds another copy by now; null saves whatever it holds.
 */
export function saveServerFile(filename: string, content: string, expected: number | null) {
  return callService(ENDPOINTS.saveFile, {
    filename,
    content,
    ...(expected !== null && { expected_last_modified: expected }),
  });
}

/** Deletes `filename`; with `expected`, only the copy of that time (409 for another). */
export function deleteServerFile(filename: string, expected: number | null) {
  return callService(ENDPOINTS.deleteFile, {
    filename,
    ...(expected !== null && { expected_last_modified: expected }),
  });
}

/** The save request's body when the page is being left; the token travels in it. */
export function beaconBody(filename: string, content: string, expected: number | null): string {
  return JSON.stringify({
    username: currentUser()?.username ?? '',
    token: currentUser()?.token ?? '',
    filename,
    content,
    ...(expected !== null && { expected_last_modified: expected }),
  });
}

export function saveAddress(): string {
  return apiUrl(ENDPOINTS.saveFile.path);
}
