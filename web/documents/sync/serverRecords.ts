// Records of the service's file list turned into library-shaped entries. The service keeps
// folders as names ending in "/" or as marker contents, and older clients created parents only
// implicitly, so a name that is another record's parent path is a folder too.

import type { FileEntry } from '../library/entries';

export const FOLDER_MARKER = '{"meta":"folder"}';
const FOLDER_MARKERS = new Set([FOLDER_MARKER, '{"type":"folder"}']);

/** A server record after normalising; not yet a library entry (no id). */
export interface ServerEntry {
  name: string;
  type: 'file' | 'folder';
  content: string;
  lastModified: number;
}

function recordTime(record: Record<string, unknown>, now: number): number {
  const value = record.last_modified ?? record.lastModified;
  const time = Number(value);
  return value !== undefined && value !== null && value !== '' && Number.isFinite(time) ? time : now;
}

/** One record: the leading "/" dropped; a trailing "/" or a marker content makes a folder. */
export function normaliseServerRecord(record: Record<string, unknown>, now: number): ServerEntry | null {
  let name = typeof record.name === 'string' ? record.name : '';
  if (name.startsWith('/')) name = name.slice(1);
  const content = typeof record.content === 'string' ? record.content : '';
  const isFolder = name.endsWith('/') || FOLDER_MARKERS.has(content.trim());
  if (name.endsWith('/')) name = name.replace(/\/+$/, '');
  if (!name) return null;
  return {
    name,
    type: isFolder ? 'folder' : 'file',
    content: isFolder ? '' : content,
    lastModified: recordTime(record, now),
  };
}

function parentPaths(name: string): string[] {
  const parts = name.split('/');
  return parts.slice(0, -1).map((_, index) => parts.slice(0, index + 1).join('/'));
}

/** The whole list; with `parentsAreFolders`, a record named like another's parent becomes a folder. */
export function normaliseServerRecords(records: unknown, now: number, parentsAreFolders = true): ServerEntry[] {
  if (!Array.isArray(records)) return [];
  const entries = records
    .filter((record): record is Record<string, unknown> => !!record && typeof record === 'object')
    .map((record) => normaliseServerRecord(record, now))
    .filter((entry): entry is ServerEntry => entry !== null);
  if (!parentsAreFolders) return entries;
  const parents = new Set(entries.flatMap((entry) => parentPaths(entry.name)));
  return entries.map((entry) => (parents.has(entry.name) ? { ...entry, type: 'folder', content: '' } : entry));
}

/** The name and content a library entry is stored under on the service. */
export function serverForm(
  entry: Pick<FileEntry, 'name' | 'type'>,
  text: string,
): { filename: string; content: string } {
  return entry.type === 'folder'
    ? { filename: `${entry.name}/`, content: FOLDER_MARKER }
    : { filename: entry.name, content: text };
}
