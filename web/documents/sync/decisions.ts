// What sync does with each document, decided from three texts: the device's, the service's, and
// the base, the text both last agreed on. Only the service confirming a save or its copy being
// taken moves the base, so a change on either side is always seen as a change, whoever was
// signed in when it was made. Pure: no storage, no network.

import { isMirroredDocument, type FileEntry } from '../library/entries';
import type { ServerEntry } from './serverRecords';

/** What one document needs. */
export type DocumentVerdict =
  /** Both hold the same text: it is the new base. */
  | 'agreed'
  /** Only this device changed it (or the service never had it): send it. */
  | 'send'
  /** Only the service changed it: take the service's copy. */
  | 'take'
  /** The service no longer has it and this device did not change it: it was deleted elsewhere. */
  | 'deletedElsewhere'
  /** Both changed it, or it cannot be told who did: the user decides. */
  | 'contentConflict'
  /** The service no longer has it and this device changed it (or cannot tell): offered back. */
  | 'deleteConflict';

export interface DocumentFacts {
  local: string;
  /** The service's text; null when it has no document of that name. */
  remote: string | null;
  /** The text last agreed on; undefined when this device never agreed one with this service. */
  base: string | undefined;
  /** The entry claims the service held it (libraries of earlier versions kept no base). */
  wasSynced: boolean;
}

export function decideDocument({ local, remote, base, wasSynced }: DocumentFacts): DocumentVerdict {
  if (remote === null) {
    if (base === undefined) return wasSynced ? 'deleteConflict' : 'send';
    return local === base ? 'deletedElsewhere' : 'deleteConflict';
  }
  if (remote === local) return 'agreed';
  if (base === undefined) return 'contentConflict';
  if (remote === base) return 'send';
  if (local === base) return 'take';
  return 'contentConflict';
}

export interface ContentConflict {
  type: 'content';
  filename: string;
  localContent: string;
  localModified: number;
  serverContent: string;
  serverModified: number;
  /** The text both last agreed on ('' when none): the base of a merge. */
  base: string;
}
export interface DeleteConflict {
  type: 'delete';
  filename: string;
  localContent: string;
  localModified: number;
  /** Whether this device changed the document since the service last had it. */
  changedHere: boolean;
}
export type SyncConflict = ContentConflict | DeleteConflict;

export interface LibraryFacts {
  files: readonly FileEntry[];
  synced: Readonly<Record<string, string>>;
  /** The text of each document as it is now (the open one's live text). */
  textOf: (entry: FileEntry) => string;
  /** Names the user may edit through a share: the service's copy wins without a question. */
  editShares: ReadonlySet<string>;
  now: number;
}

/** What a pass over the whole library does, before anything is applied. */
export interface SyncPlan {
  /** Documents that take the service's copy. */
  take: { id: string; remote: ServerEntry }[];
  /** Documents and folders the service already holds as they are: their base is confirmed. */
  agreed: { id: string; text: string; at: number }[];
  /** Entries to send to the service (documents changed here, entries it never had). */
  send: string[];
  /** Entries deleted elsewhere that this device did not change: removed here. */
  remove: string[];
  /** Service records this device does not have yet: added here. */
  add: ServerEntry[];
  conflicts: SyncConflict[];
}

function conflictFor(
  entry: FileEntry,
  verdict: 'contentConflict' | 'deleteConflict',
  local: string,
  remote: ServerEntry | undefined,
  base: string | undefined,
  now: number,
): SyncConflict {
  const localModified = entry.lastModified ?? now;
  if (verdict === 'deleteConflict' || !remote) {
    return {
      type: 'delete',
      filename: entry.name,
      localContent: local,
      localModified,
      changedHere: base === undefined || local !== base,
    };
  }
  return {
    type: 'content',
    filename: entry.name,
    localContent: local,
    localModified,
    serverContent: remote.content,
    serverModified: remote.lastModified,
    base: base ?? '',
  };
}

/** Whether a folder still holds a document this device keeps: then the folder stays too. */
function folderStillUsed(folder: FileEntry, kept: readonly FileEntry[]): boolean {
  return kept.some((entry) => entry.type === 'file' && entry.name.startsWith(`${folder.name}/`));
}

/**
 * Compares the library with the service's list. Documents opened from disk never take part. A
 * folder the service dropped goes when nothing this device keeps lies below it.
 */
export function planSync(facts: LibraryFacts, server: readonly ServerEntry[]): SyncPlan {
  const remoteByName = new Map(server.map((record) => [record.name, record]));
  const plan: SyncPlan = { take: [], agreed: [], send: [], remove: [], add: [], conflicts: [] };
  const kept: FileEntry[] = [];
  const folders: FileEntry[] = [];
  for (const entry of facts.files) {
    if (entry.isExternalLocal) continue;
    remoteByName.delete(entry.name);
    if (entry.type === 'folder') {
      folders.push(entry);
      continue;
    }
    const remote = server.find((record) => record.name === entry.name && record.type === 'file');
    const local = facts.textOf(entry);
    const base = facts.synced[entry.id];
    if (remote && facts.editShares.has(entry.name) && remote.content !== local) {
      plan.take.push({ id: entry.id, remote });
      kept.push(entry);
      continue;
    }
    const verdict = decideDocument({
      local,
      remote: remote ? remote.content : null,
      base,
      wasSynced: entry.isSynced === true,
    });
    if (verdict === 'deletedElsewhere') {
      plan.remove.push(entry.id);
      continue;
    }
    kept.push(entry);
    if (verdict === 'agreed') plan.agreed.push({ id: entry.id, text: local, at: remote!.lastModified });
    else if (verdict === 'send') plan.send.push(entry.id);
    else if (verdict === 'take' && remote) plan.take.push({ id: entry.id, remote });
    else
      plan.conflicts.push(
        conflictFor(entry, verdict === 'take' ? 'contentConflict' : verdict, local, remote, base, facts.now),
      );
  }
  for (const folder of folders) {
    const onService = server.find((record) => record.name === folder.name);
    if (onService) plan.agreed.push({ id: folder.id, text: '', at: onService.lastModified });
    else if (facts.synced[folder.id] !== undefined && !folderStillUsed(folder, kept)) plan.remove.push(folder.id);
    else plan.send.push(folder.id);
  }
  plan.add.push(...remoteByName.values());
  return plan;
}

/** Documents a background pass sends: changed here since the base, pending, or never sent. */
export function documentsToSend(
  files: readonly FileEntry[],
  synced: Readonly<Record<string, string>>,
  pending: Readonly<Record<string, true>>,
  textOf: (entry: FileEntry) => string,
): FileEntry[] {
  return files.filter(
    (entry) =>
      isMirroredDocument(entry) &&
      (!!pending[entry.id] || synced[entry.id] === undefined || textOf(entry) !== synced[entry.id]),
  );
}
