// The draft backup: the open document's unsaved text follows typing into the device's database
// within about 300 ms, so a page that ends unexpectedly (a crash, a killed program) loses at most
// the last fraction of a second. The next start decides what to do with a draft a page left
// behind (recoveryFlow.ts); a page never offers its own.

import { createAppSessionId } from '../../shell/startup/environment';
import { createHistoryVersion } from '../history/versions';
import { liveText, setEditorContentForFile } from '../library/editorContent';
import { isVisibleDocument } from '../library/entries';
import { libraryFlushed } from '../library/persistence';
import { currentEntry, dispatch, libraryState, subscribe } from '../library/store';
import { onConflictsSettled } from '../sync/fullLoad';
import { fetchServerSnapshot } from '../sync/syncFile';
import {
  NO_DRAFT,
  findDraftDocument,
  isOwnDraft,
  isRecoverable,
  localVerdict,
  recoveryStatus,
  savedOverDraft,
  type Draft,
  type DraftInfo,
  type RecoveryStatus,
  type ServerCopy,
} from './draftModel';
import { deleteDraft, deleteDraftIf, readDraft, writeDraft } from './draftStore';

/** Marks the drafts this page writes; set once per page. */
export const appSessionId = createAppSessionId(Date.now());

// Typing is followed this closely; one write covers every keystroke of the interval.
const BACKUP_DELAY_MS = 300;
// The editor rebuilds its DOM while it starts; watching it earlier would report that as typing.
const OBSERVE_DELAY_MS = 2000;

export type RecoverResult =
  { action: 'recreate'; draft: Draft } | { action: 'restored'; fileName: string; draft: Draft };

let dirty = false;
let backupTimer: ReturnType<typeof setTimeout> | null = null;
let initialised = false;

/** The open document's text as a draft, when it holds anything a save has not stored yet. */
function snapshotWorthKeeping(): Draft | null {
  const entry = currentEntry();
  if (!isVisibleDocument(entry)) return null;
  const content = liveText(entry);
  const state = libraryState();
  if (!state.unsaved[entry.id] && content === (entry.content ?? '')) return null;
  const now = Date.now();
  const base = state.synced[entry.id];
  const baseAt = state.syncedAt[entry.id];
  return {
    fileId: entry.id,
    fileName: entry.name,
    content,
    timestamp: now,
    lastModified: now,
    sessionId: appSessionId,
    ...(base !== undefined && { base }),
    ...(base !== undefined && baseAt !== undefined && { baseAt }),
  };
}

/**
 * A save of document `id` holding `text` ends the drafts it makes redundant (savedOverDraft) once
 * the library's write has committed, unless typing since has made the document unsaved again;
 * decided when the removal's turn comes.
 */
async function dropDraftsSavedBy(id: string, text: string): Promise<void> {
  if (!(await libraryFlushed())) return;
  await deleteDraftIf((draft) => {
    const entry = libraryState().files.find((item) => item.id === id);
    return (
      !!entry && !libraryState().unsaved[id] && savedOverDraft(draft, appSessionId, { id, name: entry.name, text })
    );
  });
}

function dropDraftsSavedByInBackground(id: string, text: string): void {
  dropDraftsSavedBy(id, text).catch((error: unknown) => console.error('[Draft] Failed to clear draft:', error));
}

/** Writes the draft now when there is anything worth keeping; a refused write keeps the flag set. */
export async function backupNow(): Promise<void> {
  const draft = snapshotWorthKeeping();
  dirty = false;
  if (!draft) {
    // Everything typed here is stored by now: this page's draft has nothing left to offer.
    const entry = currentEntry();
    if (isVisibleDocument(entry)) dropDraftsSavedByInBackground(entry.id, liveText(entry));
    return;
  }
  try {
    await writeDraft(draft);
  } catch (error) {
    dirty = true;
    console.error('[Draft] Failed to save draft:', error);
  }
}

/** Typing happened: a backup follows within BACKUP_DELAY_MS. */
export function markDirty(): void {
  dirty = true;
  if (backupTimer !== null) return;
  backupTimer = setTimeout(() => {
    backupTimer = null;
    if (dirty) void backupNow();
  }, BACKUP_DELAY_MS);
}

/** Removes the stored draft whoever wrote it: after a recovery or the user's refusal. */
export function discardDraft(): Promise<void> {
  dirty = false;
  return deleteDraft().catch((error: unknown) => console.error('[Draft] Failed to clear draft:', error));
}

/**
 * The draft of a document whose conflict the user just settled is never applied over the settled
 * text: it is removed at once (before a recovery can read it) and, when it holds other words,
 * kept as a version on the service.
 */
async function dropDraftsOfSettled(names: readonly string[]): Promise<void> {
  const dropped = await deleteDraftIf((draft) => {
    const document = findDraftDocument(libraryState().files, draft);
    return names.includes(document?.name ?? draft.fileName);
  });
  if (!dropped) return;
  const document = findDraftDocument(libraryState().files, dropped);
  if (document && (document.content ?? '') !== dropped.content)
    await createHistoryVersion(document.name, dropped.content);
}

function observeEditor(): void {
  const editor = document.getElementById('vditor');
  if (!editor) return;
  new MutationObserver(markDirty).observe(editor, { childList: true, subtree: true, characterData: true });
}

/** Starts following typing and saves; once per page. */
export function init(): void {
  if (initialised) return;
  initialised = true;
  setTimeout(observeEditor, OBSERVE_DELAY_MS);
  document.addEventListener('keydown', markDirty, true);
  subscribe((_next, _previous, change) => {
    if (change.type === 'save') dropDraftsSavedByInBackground(change.id, change.content);
    // The service holds that text now: a draft holding it has nothing to offer either.
    else if (change.type === 'confirmSynced') dropDraftsSavedByInBackground(change.id, change.text);
  });
  onConflictsSettled((names) => {
    dropDraftsOfSettled(names).catch((error: unknown) => console.error('[Draft] Failed to clear draft:', error));
  });
}

function draftInfoOf(draft: Draft): DraftInfo {
  return {
    fileId: draft.fileId,
    fileName: draft.fileName,
    timestamp: draft.timestamp,
    date: new Date(draft.timestamp).toLocaleString(),
    content: draft.content,
  };
}

export async function getDraftInfo(): Promise<DraftInfo | null> {
  const draft = await readDraft();
  return draft && isRecoverable(draft, appSessionId, libraryState().files) ? draftInfoOf(draft) : null;
}

/** The service's copy of `name`; 'unknown' for a guest or when the service cannot be asked. */
async function serverCopy(name: string): Promise<ServerCopy> {
  if (!libraryState().user) return 'unknown';
  try {
    return await fetchServerSnapshot(name);
  } catch (error) {
    console.error('[Draft] Failed to get cloud file modified time:', error);
    return 'unknown';
  }
}

export async function checkDraftRecoveryStatus(): Promise<RecoveryStatus> {
  try {
    const draft = await readDraft();
    const state = libraryState();
    const verdict = localVerdict({
      draft,
      appSessionId,
      files: state.files,
      openFileId: state.currentFileId,
      unsavedChanges: state.unsaved,
    });
    if (verdict.kind !== 'ask-server' || !draft)
      return recoveryStatus(verdict, draft, draft && draftInfoOf(draft), 'unknown');
    const document = verdict.document;
    const server = document ? await serverCopy(document.name) : 'unknown';
    const agreed = document ? libraryState().synced[document.id] : undefined;
    return recoveryStatus(verdict, draft, draftInfoOf(draft), server, agreed);
  } catch (error) {
    console.error('[Draft] Failed to check draft recovery status:', error);
    return NO_DRAFT;
  }
}

/**
 * Puts the draft's text into its document (saved on the device, marked unsaved and, for a
 * signed-in user, waiting to be sent as an edit of the draft's base, so a service copy changed
 * meanwhile meets it as a conflict) and clears the draft; a document the library no longer has
 * is left to the caller to re-create.
 */
export async function recoverDraft(): Promise<RecoverResult | null> {
  try {
    const draft = await readDraft();
    if (!draft || isOwnDraft(draft, appSessionId)) return null;
    const entry = findDraftDocument(libraryState().files, draft);
    if (!entry) return { action: 'recreate', draft };
    dispatch({ type: 'save', id: entry.id, content: draft.content, at: draft.timestamp || Date.now() });
    dispatch({ type: 'edit', id: entry.id });
    if (libraryState().user) {
      const base = draft.base === undefined ? undefined : { text: draft.base, at: draft.baseAt ?? 0 };
      dispatch({ type: 'rebase', id: entry.id, base });
      dispatch({ type: 'markPending', ids: [entry.id], pending: true });
    }
    if (entry.id === libraryState().currentFileId) setEditorContentForFile(entry.id, draft.content);
    await discardDraft();
    return { action: 'restored', fileName: entry.name, draft };
  } catch (error) {
    console.error('[Draft] Failed to recover draft:', error);
    return null;
  }
}
