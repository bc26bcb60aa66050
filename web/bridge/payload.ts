// Conversions of the data handed to saveFile: strings, Blobs, bytes, or a record naming a file
// to fetch.

import { getAppOrigin } from '../documents/api/addresses';
import { resolveResourceUrl } from '../shell/messages/strings';

export interface UrlRecord {
  url: string;
}
export type SavePayload = string | Blob | ArrayBuffer | ArrayBufferView | UrlRecord;

export function isUrlRecord(data: unknown): data is UrlRecord {
  return !!data && typeof data === 'object' && typeof (data as UrlRecord).url === 'string';
}

function isBytes(data: unknown): data is ArrayBuffer | ArrayBufferView {
  return data instanceof ArrayBuffer || ArrayBuffer.isView(data);
}

/** Resolves a url record's address against the service origin. */
export function resolvePayloadUrl(url: string): string {
  return String(resolveResourceUrl(url, getAppOrigin()));
}

/** Fetches a url record uncached; a failed answer throws "HTTP <status>". */
export async function fetchPayload(record: UrlRecord): Promise<Blob> {
  const response = await fetch(resolvePayloadUrl(record.url), { cache: 'no-store' });
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  return response.blob();
}

function bytesView(data: ArrayBuffer | ArrayBufferView): Uint8Array<ArrayBuffer> {
  if (data instanceof ArrayBuffer) return new Uint8Array(data.slice(0));
  const copy = new Uint8Array(data.byteLength);
  copy.set(new Uint8Array(data.buffer, data.byteOffset, data.byteLength));
  return copy;
}

/** Any payload as a Blob; throws "Unsupported payload for file save" for anything else. */
export async function payloadToBlob(data: unknown, mimeType?: string): Promise<Blob> {
  if (data instanceof Blob) return data;
  if (isBytes(data)) return new Blob([bytesView(data)], { type: mimeType || 'application/octet-stream' });
  if (typeof data === 'string') return new Blob([data], { type: mimeType || 'text/plain' });
  if (isUrlRecord(data)) return fetchPayload(data);
  throw new Error('Unsupported payload for file save');
}

/** Binary payloads as bytes for the byte writer; throws "Unsupported binary payload" otherwise. */
export async function payloadToBytes(data: unknown): Promise<Uint8Array> {
  if (data instanceof Uint8Array) return data;
  if (isBytes(data)) return bytesView(data);
  if (data instanceof Blob) return new Uint8Array(await data.arrayBuffer());
  throw new Error('Unsupported binary payload');
}

export function blobToDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error('Failed to read file data'));
    reader.readAsDataURL(blob);
  });
}

/** Clicks a hidden download link for the Blob and revokes its address after `revokeAfterMs`. */
export function downloadBlob(blob: Blob, filename: string, revokeAfterMs: number): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = filename;
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  setTimeout(() => {
    link.remove();
    URL.revokeObjectURL(url);
  }, revokeAfterMs);
}
