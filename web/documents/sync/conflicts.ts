// Deciding, at a full load, which local entries disagree with the service's list.

import type { FileEntry } from '../../globals';
import type { ServerEntry } from './serverRecords';

export interface ContentConflict {
  type: 'content';
  filename: string;
  localContent: string;
  localModified: number;
  serverContent: string;
  serverModified: number;
}
export interface DeleteConflict {
  type: 'delete';
  filename: string;
  localContent: string;
  localModified: number;
}
export type SyncConflict = ContentConflict | DeleteConflict;

export interface ConflictContext {
  pending: Record<string, boolean>;
  /** File names the user may edit through a share: the service's copy is adopted silently. */
  editShares: ReadonlySet<string>;
  now: number;
}

/**
 * The conflicts between `local` and `server`. Entries with an editable share take the server's
 * content in place (the only change made to `local`); never-synchronised entries are not
 * conflicts, since they were uploaded just before.
 */
export function detectSyncConflicts(local: FileEntry[], server: ServerEntry[], context: ConflictContext): SyncConflict[] {
  const byName = new Map(server.map((entry) => [entry.name, entry]));
  const conflicts: SyncConflict[] = [];
  for (const entry of local) {
    if (entry.isExternalLocal || context.pending[entry.id]) continue;
    const remote = byName.get(entry.name);
    const localContent = entry.content ?? '';
    const localModified = entry.lastModified ?? context.now;
    if (remote) {
      if (context.editShares.has(entry.name)) {
        Object.assign(entry, { content: remote.content, lastModified: remote.lastModified, isSynced: true });
      } else if (remote.content !== localContent) {
        conflicts.push({ type: 'content', filename: entry.name, localContent, localModified, serverContent: remote.content, serverModified: remote.lastModified ?? context.now });
      }
    } else if (entry.isSynced) {
      conflicts.push({ type: 'delete', filename: entry.name, localContent, localModified });
    }
  }
  return conflicts;
}

/** Adds the open document's conflict when both sides hold different texts and none is listed. */
export function withOpenDocumentConflict(conflicts: SyncConflict[], local: FileEntry[], server: ServerEntry[], name: string | undefined, now: number): SyncConflict[] {
  if (!name || conflicts.some((conflict) => conflict.filename === name)) return conflicts;
  const entry = local.find((item) => item.name === name && item.type === 'file');
  const remote = server.find((item) => item.name === name && item.type === 'file');
  if (!entry || !remote || remote.content === (entry.content ?? '')) return conflicts;
  return [
    ...conflicts,
    { type: 'content', filename: name, localContent: entry.content ?? '', localModified: entry.lastModified ?? now, serverContent: remote.content, serverModified: remote.lastModified },
  ];
}
