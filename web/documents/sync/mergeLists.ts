// The library rebuilt from the service's list and the device's entries.

import type { FileEntry } from '../../globals';
import type { ServerEntry } from './serverRecords';

export interface MergedLibrary {
  files: FileEntry[];
  /** The common ancestor per id after the merge. */
  lastSynced: Record<string, string>;
}

export interface MergeContext {
  pending: Record<string, boolean>;
  newId: () => string;
  now: number;
}

/**
 * Server records become synced entries with new ids; a pending local document replaces the
 * record of its name (keeping its id and text, ancestor = the server's text); external documents
 * and local entries unknown to the service are kept as unsynced.
 */
export function mergeServerAndLocalFiles(local: FileEntry[], server: ServerEntry[], context: MergeContext): MergedLibrary {
  const serverNames = new Set(server.map((record) => record.name));
  const pendingByName = new Map(
    local.filter((entry) => entry.type === 'file' && !entry.isExternalLocal && context.pending[entry.id]).map((entry) => [entry.name, entry]),
  );
  const files: FileEntry[] = [];
  const lastSynced: Record<string, string> = {};
  for (const record of server) {
    const pending = pendingByName.get(record.name);
    if (pending && record.type === 'file') {
      files.push({ ...pending, isSynced: false, lastModified: pending.lastModified ?? context.now });
      lastSynced[pending.id] = record.content;
      continue;
    }
    const entry: FileEntry = {
      id: context.newId(),
      name: record.name,
      type: record.type ?? 'file',
      content: record.content,
      lastModified: record.lastModified ?? context.now,
      isSynced: true,
    };
    files.push(entry);
    lastSynced[entry.id] = entry.content ?? '';
  }
  for (const entry of local) {
    if (entry.isExternalLocal) files.push({ ...entry, isSynced: false });
    else if (!serverNames.has(entry.name)) files.push({ ...entry, isSynced: false });
    else continue;
    lastSynced[entry.id] = entry.content ?? '';
  }
  return { files, lastSynced };
}
