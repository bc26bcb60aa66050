// Records of the service's file list turned into library-shaped entries. The service keeps
// folders as names ending in "/" or as marker contents, and older clients created parents only
// implicitly, so a name that is another record's parent path is a folder too.

import type { ServerFileRecord } from '../api/endpoints';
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

/** One record: the leading "/" dropped; a trailing "/" or a marker content makes a folder. */
export function normaliseServerRecord(record: ServerFileRecord, now: number): ServerEntry | null {
  let name = record.name;
  if (name.startsWith('/')) name = name.slice(1);
  const isFolder = name.endsWith('/') || FOLDER_MARKERS.has(record.content.trim());
  if (name.endsWith('/')) name = name.replace(/\/+$/, '');
  if (!name) return null;
  return {
    name,
    type: isFolder ? 'folder' : 'file',
    content: isFolder ? '' : record.content,
    lastModified: record.lastModified ?? now,
  };
}

function parentPaths(name: string): string[] {
  const parts = name.split('/');
  return parts.slice(0, -1).map((_, index) => parts.slice(0, index + 1).join('/'));
}

/** The whole list; with `parentsAreFolders`, a record named like another's parent becomes a folder. */
export function normaliseServerRecords(
  records: readonly ServerFileRecord[],
  now: number,
  parentsAreFolders = true,
): ServerEntry[] {
  const entries = records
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
