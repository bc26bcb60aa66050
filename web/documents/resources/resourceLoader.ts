// ResourceLoader: pictures and attachments shown through blob addresses of bytes kept in the
// resource store. A stored copy shows at once and is revalidated with the service in the
// background; loads of one address share one fetch; superseded blob addresses are released
// by `cleanup`, which runs every 60 s.

import { getAppOrigin } from '../api';
import { resolveResourceUrl } from '../../shell/messages/strings';
import type { StoredResource } from '../library/indexedDb';
import { registerUrlPair } from './addressPairs';
import { newLocalAddress } from './localAddresses';
import { resourceStore } from './resourceStore';
import { el } from '../../shell/dom';

export interface FetchResult {
  readonly notModified: boolean;
  readonly data: ArrayBuffer;
  readonly contentType: string;
  readonly etag: string | null;
  readonly lastModified: number;
}

const UNFETCHABLE = /^(blob|data|local|content|file):/i;
const CLEANUP_INTERVAL_MS = 60_000;

function fromRecord(record: StoredResource): FetchResult {
  return {
    notModified: true,
    data: record.data,
    contentType: record.contentType,
    etag: record.etag,
    lastModified: record.lastModified,
  };
}

/** Fetches `address`, revalidating `stored` when given; a failure keeps the stored copy. */
export async function fetchResource(address: string, stored?: StoredResource): Promise<FetchResult> {
  try {
    const url = resolveResourceUrl(address, getAppOrigin());
    if (typeof url !== 'string' || url === '') throw new Error('Invalid resource URL');
    if (UNFETCHABLE.test(url)) {
      if (stored) return fromRecord(stored);
      throw new Error(`Unsupported resource URL: ${address}`);
    }
    const headers: Record<string, string> = {};
    if (stored?.etag) headers['If-None-Match'] = stored.etag;
    if (stored?.lastModified) headers['If-Modified-Since'] = new Date(stored.lastModified).toUTCString();
    const response = await fetch(url, { headers, cache: 'no-cache' });
    if (response.status === 304 && stored) return fromRecord(stored);
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    const lastModified = response.headers.get('Last-Modified');
    const parsedTime = lastModified ? Date.parse(lastModified) : NaN;
    return {
      notModified: false,
      data: await response.arrayBuffer(),
      contentType: response.headers.get('Content-Type') || 'application/octet-stream',
      etag: response.headers.get('ETag'),
      lastModified: Number.isNaN(parsedTime) ? Date.now() : parsedTime,
    };
  } catch (error) {
    console.error('Failed to fetch resource:', error);
    if (stored) return fromRecord(stored);
    throw error;
  }
}

class Loader {
  private readonly urlCache = new Map<string, string>();
  private readonly inFlight = new Map<string, Promise<string>>();
  private superseded: string[] = [];

  loadImage(address: string): Promise<string> {
    return this.load(address, true);
  }

  loadFile(address: string): Promise<string> {
    return this.load(address, false);
  }

  private load(address: string, isImage: boolean): Promise<string> {
    const cached = this.urlCache.get(address);
    if (cached) return Promise.resolve(cached);
    let pending = this.inFlight.get(address);
    if (!pending) {
      pending = this.loadUncached(address, isImage).finally(() => this.inFlight.delete(address));
      this.inFlight.set(address, pending);
    }
    return pending;
  }

  private show(address: string, data: ArrayBuffer, contentType: string): string {
    const blob = resourceStore.createBlobURL(data, contentType);
    registerUrlPair(address, blob);
    this.urlCache.set(address, blob);
    return blob;
  }

  private async loadUncached(address: string, isImage: boolean): Promise<string> {
    try {
      const stored = await resourceStore.getFile(address);
      if (stored) {
        const blob = this.show(address, stored.data, stored.contentType);
        void this.revalidate(address, stored, blob, isImage);
        return blob;
      }
      const fetched = await fetchResource(address);
      await resourceStore.saveFile(address, fetched.data, fetched.contentType, fetched.lastModified, fetched.etag);
      return this.show(address, fetched.data, fetched.contentType);
    } catch (error) {
      console.error('Failed to load resource:', error);
      return address;
    }
  }

  private async revalidate(address: string, stored: StoredResource, shown: string, isImage: boolean): Promise<void> {
    try {
      const fetched = await fetchResource(address, stored);
      if (fetched.notModified) return;
      await resourceStore.saveFile(address, fetched.data, fetched.contentType, fetched.lastModified, fetched.etag);
      this.superseded.push(shown);
      const blob = this.show(address, fetched.data, fetched.contentType);
      if (isImage) swapImages(address, blob);
    } catch (error) {
      console.error('Background update failed:', error);
    }
  }

  /** Keeps a picked file on the device; answers its local address (`key` when given). */
  async storeLocalFile(file: Blob & { name?: string }, key?: string): Promise<string> {
    const address = key ?? newLocalAddress(file.name || 'file', Date.now());
    const data = await file.arrayBuffer();
    const contentType = file.type || 'application/octet-stream';
    await resourceStore.saveFile(address, data, contentType);
    this.show(address, data, contentType);
    return address;
  }

  /** A blob address of a stored resource, or null when it is not stored. */
  async getLocalBlobUrl(address: string): Promise<string | null> {
    const cached = this.urlCache.get(address);
    if (cached) return cached;
    const stored = await resourceStore.getFile(address);
    return stored ? this.show(address, stored.data, stored.contentType) : null;
  }

  /** Forgets the blob address of `address` (its stored copy was deleted or moved). */
  forget(address: string): void {
    const blob = this.urlCache.get(address);
    if (blob) this.superseded.push(blob);
    this.urlCache.delete(address);
  }

  createPlaceholderElement(isImage: boolean): HTMLDivElement {
    return el('div', { className: 'resource-loading' }, [
      el('i', { className: 'fas fa-spinner fa-spin', attrs: { 'aria-hidden': 'true' } }),
      el('span', { text: isImage ? '加载图片中...' : '加载文件中...' }),
    ]);
  }

  cleanup(): void {
    const released = this.superseded;
    this.superseded = [];
    for (const blob of released) resourceStore.revokeBlobURL(blob);
  }

  getUrlCache(): ReadonlyMap<string, string> {
    return this.urlCache;
  }
}

function swapImages(address: string, blob: string): void {
  for (const image of document.querySelectorAll('img')) {
    if (image.getAttribute('src') !== address && image.getAttribute('data-original-src') !== address) continue;
    image.setAttribute('data-original-src', address);
    image.src = blob;
  }
}

export const ResourceLoader = new Loader();

let cleanupTimer: ReturnType<typeof setInterval> | null = null;

export function startResourceCleanup(): void {
  cleanupTimer ??= setInterval(() => ResourceLoader.cleanup(), CLEANUP_INTERVAL_MS);
}
