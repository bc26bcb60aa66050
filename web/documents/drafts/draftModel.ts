// The draft backup as a value, and the decisions taken about it: whether a stored draft counts,
// whose it is, which document it belongs to, and what the next start should do with it. No DOM
// and no storage here; drafts/draftRecovery.ts feeds these functions.

import type { FileEntry } from '../library/entries';

/** The open document's unsaved text as kept in local storage. */
export interface Draft {
  fileId: string;
  fileName: string;
  content: string;
  timestamp: number;
  lastModified: number;
  sessionId: string;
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

/**
 * The status once the server copy's time is known (null: unknown or unreachable). A server copy
 * newer than the draft is a conflict; otherwise the draft is restored without asking.
 */
export function recoveryStatus(
  verdict: LocalVerdict,
  draft: Draft | null,
  info: DraftInfo | null,
  cloudModified: number | null,
): RecoveryStatus {
  if (verdict.kind === 'none' || !draft) return NO_DRAFT;
  if (verdict.kind === 'identical') return { ...NO_DRAFT, hasDraft: true, draftInfo: info };
  const hasConflict = cloudModified !== null && cloudModified > draft.timestamp;
  return { hasDraft: true, draftInfo: info, cloudModified, shouldAutoRecover: !hasConflict, hasConflict };
}

/** A draft is offered when it is not this instance's and its document is gone or holds other text. */
export function isRecoverable(draft: Draft | null, appSessionId: string, files: readonly FileEntry[]): boolean {
  if (!draft || isOwnDraft(draft, appSessionId)) return false;
  const document = findDraftDocument(files, draft);
  return !document || (document.content ?? '') !== draft.content;
}
