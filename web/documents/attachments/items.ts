// The attachment library's items: the three sources merged into one list, and how an item is
// named, sized and copied. Pure: the dialog draws what these answer.

import { linkAddress, linkText } from '../uploads/links';

export interface LibraryItem {
  readonly name: string;
  readonly originalName?: string;
  readonly url: string;
  readonly thumbUrl?: string;
  readonly type?: string;
  readonly size: number;
  readonly isLocal?: true;
  readonly source?: 'localStorage' | 'indexedDB';
}

/** A record of the resource store, as far as the library reads it. */
export interface StoredRecord {
  readonly url: string;
  readonly data?: ArrayBuffer | null;
  readonly contentType?: string;
}

/** An entry of the device list an earlier version kept in local storage. */
export interface LegacyDeviceEntry {
  readonly name: string;
  readonly originalName?: string;
  readonly url: string;
  readonly type?: string;
  readonly size?: number;
}

export function storedRecordName(key: string): string {
  if (key.startsWith('local://')) return key.slice('local://'.length);
  return key.split('/').filter(Boolean).pop() || 'file';
}

export function storedRecordItem(record: StoredRecord): LibraryItem {
  const name = storedRecordName(record.url);
  return {
    name,
    originalName: name,
    url: record.url,
    ...(record.contentType ? { type: record.contentType } : {}),
    size: record.data?.byteLength ?? 0,
    isLocal: true,
    source: 'indexedDB',
  };
}

export function legacyDeviceItem(entry: LegacyDeviceEntry): LibraryItem {
  return { ...entry, size: entry.size ?? 0, isLocal: true, source: 'localStorage' };
}

/** The device list's entries that can be shown; anything else in it is ignored. */
export function legacyDeviceEntries(value: unknown): LegacyDeviceEntry[] {
  if (!Array.isArray(value)) return [];
  return value.filter(
    (entry): entry is LegacyDeviceEntry =>
      !!entry &&
      typeof entry === 'object' &&
      typeof (entry as LegacyDeviceEntry).name === 'string' &&
      typeof (entry as LegacyDeviceEntry).url === 'string',
  );
}

/** One list in the order the library shows: the local-storage list, the resource store, the service. */
export function mergeItems(
  legacy: readonly LegacyDeviceEntry[],
  stored: readonly StoredRecord[],
  server: readonly LibraryItem[],
): LibraryItem[] {
  return [...legacy.map(legacyDeviceItem), ...stored.map(storedRecordItem), ...server];
}

/** The name shown: the original name, else the name, without the service's leading "digits_". */
export function displayName(item: Pick<LibraryItem, 'name' | 'originalName'>): string {
  return (item.originalName || item.name).replace(/^\d+_/, '');
}

const PREVIEWED_NAME = /\.(jpe?g|png|gif|webp|svg)$/i;

/** Shown as a picture: an image name, or an image type (a .bmp of type image/bmp too). */
export function isImageItem(item: Pick<LibraryItem, 'name' | 'type'>): boolean {
  return PREVIEWED_NAME.test(item.name) || (item.type ?? '').startsWith('image/');
}

/** The Markdown the Copy button writes: an image for picture names, else a link. */
export function copiedLink(item: LibraryItem): string {
  const name = displayName(item);
  return `${PREVIEWED_NAME.test(name) ? '!' : ''}[${linkText(name)}](${linkAddress(item.url)})`;
}

const SIZE_UNITS = ['B', 'KB', 'MB', 'GB', 'TB'];

/** 0 → "0 B", 1536 → "1.5 KB": the largest unit not above the value, at most two decimals. */
export function sizeText(bytes: number): string {
  if (!Number.isFinite(bytes) || bytes <= 0) return '0 B';
  const index = Math.min(Math.floor(Math.log(bytes) / Math.log(1024)), SIZE_UNITS.length - 1);
  return `${Number((bytes / 1024 ** index).toFixed(2))} ${SIZE_UNITS[index]}`;
}
