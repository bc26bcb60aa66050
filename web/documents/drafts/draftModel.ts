// The draft backup as a value, and the decisions taken about it: whether a stored draft counts,
// whose it is, which document it belongs to, and what the next start should do with it. No DOM
// and no storage here; drafts/draftRecovery.ts feeds these functions.

import type { FileEntry } from '../library/entries';
import { decideDocument } from '../sync/decisions';

/** The open document's unsaved text as kept in local storage. */
export interface Draft {
  fileId: string;
  fileName: string;
  content: string;
  timestamp: number;
  lastModified: number;
  sessionId: string;
  /**
   * The text this device and the service last agreed on when the draft was written, and the
   * service's time of it; absent when there was none (a guest, or a document never sent). A
   * recovered draft is a local edit made on that base, so it meets a newer service copy as a
   * conflict instead of replacing it.
   */
  base?: string;
  baseAt?: number;
}

export interface RecoveryStatus {
  hasDraft: boolean;
  draftInfo: DraftInfo | null;
  cloudModified: number | null;
  shouldAutoRecover: boolean;
  hasConflict: boolean;
}

export interface DraftInfo {
  fileId: string;
  fileName: string;
  timestamp: number;
  date: string;
  content: string;
}

export const NO_DRAFT: RecoveryStatus = {
  hasDraft: false,
  draftInfo: null,
  cloudModified: null,
  shouldAutoRecover: false,
  hasConflict: false,
};

/** A stored draft text, or null when it does not parse or lacks an id or text content. */
export function parseDraft(text: string | null): Draft | null {
  if (text === null) return null;
  try {
    return draftFrom(JSON.parse(text));
  } catch {
    return null;
  }
}

/** A stored draft record, or null when it lacks an id or text content. */
export function draftFrom(value: unknown): Draft | null {
  if (!value || typeof value !== 'object') return null;
  const record = value as Record<string, unknown>;
  if (typeof record.fileId !== 'string' || !record.fileId || typeof record.content !== 'string') return null;
  const timestamp = Number(record.timestamp);
  return {
    fileId: record.fileId,
    fileName: typeof record.fileName === 'string' ? record.fileName : '',
    content: record.content,
    timestamp: Number.isFinite(timestamp) ? timestamp : 0,
    lastModified: Number.isFinite(Number(record.lastModified)) ? Number(record.lastModified) : 0,
    sessionId: typeof record.sessionId === 'string' ? record.sessionId : '',
    ...(typeof record.base === 'string' && { base: record.base }),
    ...(Number.isFinite(record.baseAt) && { baseAt: Number(record.baseAt) }),
  };
}

/** A page instance never offers its own draft: it still holds that text in the editor. */
export function isOwnDraft(draft: Pick<Draft, 'sessionId'>, appSessionId: string): boolean {
  return !!draft.sessionId && !!appSessionId && draft.sessionId === appSessionId;
}

/** The document a draft belongs to: by id, else by name; folders never match. */
export function findDraftDocument(
  files: readonly FileEntry[],
  draft: Pick<Draft, 'fileId' | 'fileName'>,
): FileEntry | null {
  const documents = files.filter((entry) => entry.type === 'file');
  return (
    documents.find((entry) => entry.id === draft.fileId) ??
    (draft.fileName ? documents.find((entry) => entry.name === draft.fileName) : undefined) ??
    null
  );
}

/** What a start can tell without the service. */
export type LocalVerdict =
  { kind: 'none' } | { kind: 'identical' } | { kind: 'ask-server'; document: FileEntry | null };

export interface LocalFacts {
  draft: Draft | null;
  appSessionId: string;
  files: readonly FileEntry[];
  openFileId: string | null;
  unsavedChanges: Readonly<Record<string, boolean>>;
}

/**
 * No draft, this instance's own draft, or a draft of the open document while it has unsaved
 * changes (the editor is newer) are nothing to offer; a document whose text equals the draft needs
 * nothing either; anything else depends on the server copy's time.
 */
export function localVerdict(facts: LocalFacts): LocalVerdict {
  const { draft } = facts;
  if (!draft || isOwnDraft(draft, facts.appSessionId)) return { kind: 'none' };
  const document = findDraftDocument(facts.files, draft);
  if (document && document.id === facts.openFileId && facts.unsavedChanges[document.id]) return { kind: 'none' };
  if (document && (document.content ?? '') === draft.content) return { kind: 'identical' };
  return { kind: 'ask-server', document };
}

/** The service's copy of the draft's document: null when it has none, 'unknown' for a guest or when unreachable. */
export type ServerCopy = { content: string; lastModified: number } | null | 'unknown';

/**
 * The status once the service's copy is known. A draft equal to a text this device already
 * agreed with the service (`agreedBase`), or to the service's copy, or to its own base, holds
 * nothing to offer. Otherwise the draft is a local edit made on its base: restored without asking
 * when the service still holds that base (or cannot tell, or has no copy: the sync then applies
 * the same rule), and a conflict the user settles when the service's copy moved on meanwhile.
 */
export function recoveryStatus(
  verdict: LocalVerdict,
  draft: Draft | null,
  info: DraftInfo | null,
  server: ServerCopy,
  agreedBase?: string,
): RecoveryStatus {
  if (verdict.kind === 'none' || !draft) return NO_DRAFT;
  const nothingNew = { ...NO_DRAFT, hasDraft: true, draftInfo: info };
  if (verdict.kind === 'identical' || draft.content === agreedBase) return nothingNew;
  if (server === 'unknown' || server === null)
    return { hasDraft: true, draftInfo: info, cloudModified: null, shouldAutoRecover: true, hasConflict: false };
  const cloudModified = server.lastModified;
  switch (decideDocument({ local: draft.content, remote: server.content, base: draft.base, wasSynced: false })) {
    case 'agreed':
    case 'take':
      return { ...nothingNew, cloudModified };
    case 'send':
      return { hasDraft: true, draftInfo: info, cloudModified, shouldAutoRecover: true, hasConflict: false };
    default:
      return { hasDraft: true, draftInfo: info, cloudModified, shouldAutoRecover: false, hasConflict: true };
  }
}

/**
 * Whether a local save of `saved.text` into document `saved.id`, with nothing typed since, makes
 * the stored draft redundant: a draft of that document written by this page (the save holds its
 * text or newer) or holding exactly the saved text.
 */
export function savedOverDraft(
  draft: Draft | null,
  appSessionId: string,
  saved: { id: string; name: string; text: string },
): boolean {
  if (!draft) return false;
  const sameDocument = draft.fileId === saved.id || (!!draft.fileName && draft.fileName === saved.name);
  return sameDocument && (isOwnDraft(draft, appSessionId) || draft.content === saved.text);
}

/** A draft is offered when it is not this instance's and its document is gone or holds other text. */
export function isRecoverable(draft: Draft | null, appSessionId: string, files: readonly FileEntry[]): boolean {
  if (!draft || isOwnDraft(draft, appSessionId)) return false;
  const document = findDraftDocument(files, draft);
  return !document || (document.content ?? '') !== draft.content;
}
