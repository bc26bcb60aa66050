// What a background synchronisation does with each document: send it, or take the server's text.

import type { FileEntry } from '../../globals';
import type { ServerEntry } from './serverRecords';

export interface SyncState {
  pending: Record<string, boolean>;
  lastSynced: Record<string, string>;
  unsaved: Record<string, boolean>;
  /** The live text of the open document, else the stored content. */
  currentText: (entry: FileEntry) => string;
}

const isMirroredDocument = (entry: FileEntry) => entry.type === 'file' && !entry.isExternalLocal;

/** Documents to send: pending, never synced, or changed since the last synchronisation. */
export function documentsToSend(files: FileEntry[], state: SyncState): FileEntry[] {
  return files.filter(
    (entry) => isMirroredDocument(entry) && (!!state.pending[entry.id] || !entry.isSynced || state.currentText(entry) !== state.lastSynced[entry.id]),
  );
}

/** Untouched synced documents whose server copy changed: each with the copy to take. */
export function updatesToPull(files: FileEntry[], server: ServerEntry[], state: SyncState): { entry: FileEntry; remote: ServerEntry }[] {
  const byName = new Map(server.filter((record) => record.type === 'file').map((record) => [record.name, record]));
  return files.flatMap((entry) => {
    if (!isMirroredDocument(entry) || state.pending[entry.id]) return [];
    const remote = byName.get(entry.name);
    if (!remote || !entry.isSynced || state.unsaved[entry.id]) return [];
    const text = state.currentText(entry);
    if (text !== state.lastSynced[entry.id] || remote.content === text) return [];
    return [{ entry, remote }];
  });
}

/** Whether a failure means the login is no longer valid. */
export function looksLikeTokenFailure(failure: unknown, isTokenError: (value: unknown) => boolean): boolean {
  if (isTokenError(failure)) return true;
  const message = failure instanceof Error ? failure.message : typeof failure === 'string' ? failure : String((failure as { message?: unknown })?.message ?? '');
  return ['Token验证失败', 'token', 'Token', '过期', 'expired', 'sessionExpired'].some((marker) => message.includes(marker));
}
