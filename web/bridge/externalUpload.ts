// Uploading a file so that a platform without a save dialog (Android) can open it by address.

import { getApiBaseUrl } from '../documents/api/addresses';
import { decodeUploadAnswer } from '../documents/api/endpoints';

/** The upload endpoint for an API base, however the base was written. */
export function externalUploadEndpoint(apiBase: string): string {
  const base = apiBase || 'api';
  if (base.endsWith('/api')) return `${base}/external/upload`;
  const trimmed = base.replace(/\/+$/, '');
  if (base.includes('/api/')) return `${trimmed}/external/upload`;
  return `${trimmed}/api/external/upload`;
}

/** Posts the Blob as `files[]` and answers the first address the service returns. */
export async function uploadForExternalOpen(blob: Blob, fileName?: string): Promise<string> {
  const apiBase = getApiBaseUrl();
  const form = new FormData();
  form.append('files[]', blob, fileName || `download-${Date.now()}`);
  const response = await fetch(externalUploadEndpoint(apiBase), { method: 'POST', body: form });
  if (!response.ok) throw new Error(`Upload failed: HTTP ${response.status}`);
  const answer = decodeUploadAnswer(await response.json().catch(() => null), '/external/upload');
  const first = 'urls' in answer ? answer.urls[0] : undefined;
  if (!first) throw new Error('Upload failed: invalid response');
  return first;
}
