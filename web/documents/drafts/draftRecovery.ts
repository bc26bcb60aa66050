// The draft backup: the open document's unsaved text follows typing into the device's database
// within about 300 ms, so a page that ends unexpectedly (a crash, a killed program) loses at most
// the last fraction of a second. The next start decides what to do with a draft a page left
// behind (recoveryFlow.ts); a page never offers its own.

import { createAppSessionId } from '../../shell/startup/environment';
import { liveText, setEditorContentForFile } from '../library/editorContent';
import { isVisibleDocument } from '../library/entries';
import { currentEntry, dispatch, libraryState, subscribe } from '../library/store';
import { fetchServerSnapshot } from '../sync/syncFile';
import {
  NO_DRAFT,
  findDraftDocument,
  isOwnDraft,
  isRecoverable,
  localVerdict,
  recoveryStatus,
  type Draft,
  type DraftInfo,
  type RecoveryStatus,
} from './draftModel';
import { deleteDraft, readDraft, writeDraft } from './draftStore';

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
  if (!libraryState().unsaved[entry.id] && content === (entry.content ?? '')) return null;
  const now = Date.now();
  return {
    fileId: entry.id,
    fileName: entry.name,
    content,
    timestamp: now,
    lastModified: now,
    sessionId: appSessionId,
  };
}

/** Writes the draft now when there is anything worth keeping; a refused write keeps the flag set. */
export async function backupNow(): Promise<void> {
  const draft = snapshotWorthKeeping();
  dirty = false;
  if (!draft) return;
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
 * After a save of the open document: a save stores this page's text, so it ends this page's
 * draft. A draft left by an ended page is kept until the recovery has decided about it, because
 * a save made while the page starts would otherwise lose it unseen.
 */
async function clearOwnDraft(): Promise<void> {
  const draft = await readDraft().catch(() => null);
  if (draft && isOwnDraft(draft, appSessionId) && !dirty) await discardDraft();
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
  subscribe((next, _previous, change) => {
    if (change.type === 'save' && change.id === next.currentFileId) void clearOwnDraft();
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

/** The time (ms) of the service's copy of `name`, or null when unknown or unreachable. */
async function serverCopyTime(name: string): Promise<number | null> {
  try {
    const snapshot = await fetchServerSnapshot(name);
    return snapshot && snapshot.lastModified > 0 ? snapshot.lastModified : null;
  } catch (error) {
    console.error('[Draft] Failed to get cloud file modified time:', error);
    return null;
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
      return recoveryStatus(verdict, draft, draft && draftInfoOf(draft), null);
    const cloudModified = verdict.document ? await serverCopyTime(verdict.document.name) : null;
    return recoveryStatus(verdict, draft, draftInfoOf(draft), cloudModified);
  } catch (error) {
    console.error('[Draft] Failed to check draft recovery status:', error);
    return NO_DRAFT;
  }
}

/**
 * Puts the draft's text into its document (saved on the device, marked unsaved and, for a
 * signed-in user, waiting to be sent) and clears the draft; a document the library no longer has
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
    if (libraryState().user) dispatch({ type: 'markPending', ids: [entry.id], pending: true });
    if (entry.id === libraryState().currentFileId) setEditorContentForFile(entry.id, draft.content);
    await discardDraft();
    return { action: 'restored', fileName: entry.name, draft };
  } catch (error) {
    console.error('[Draft] Failed to recover draft:', error);
    return null;
  }
}
