// window.draftRecovery: copies the open document's unsaved text into local storage about once a
// second, and on the next start decides what to do with a draft that a page left behind.

import type { FileEntry } from '../../globals';
import { apiUrl } from '../api/requests';
import { isVisibleDocument } from '../library/entries';
import { storeLibrary } from '../library/store';
import {
  NO_DRAFT,
  findDraftDocument,
  isOwnDraft,
  isRecoverable,
  localVerdict,
  parseDraft,
  recoveryStatus,
  type Draft,
  type DraftInfo,
  type RecoveryStatus,
} from './draftModel';
import { markPendingForUser } from './pending';

export const DRAFT_KEY = 'vditor_draft_backup';
export const DRAFT_META_KEY = 'vditor_draft_meta';
const BACKUP_INTERVAL_MS = 1000;
// The editor rebuilds its DOM while it starts; watching it earlier would report that as typing.
const OBSERVE_DELAY_MS = 2000;

export type RecoverResult = { action: 'recreate'; draft: Draft } | { action: 'restored'; fileName: string; draft: Draft };

let dirty = false;
let backupTimer: ReturnType<typeof setInterval> | null = null;
let initialised = false;

function readDraft(): Draft | null {
  try {
    return parseDraft(window.localStorage.getItem(DRAFT_KEY));
  } catch {
    return null;
  }
}

function openDocument(): FileEntry | null {
  const id = window.currentFileId;
  if (!id) return null;
  return window.files.find((entry) => entry.id === id && isVisibleDocument(entry)) ?? null;
}

function liveText(entry: FileEntry): string {
  const stored = entry.content ?? '';
  return typeof window.getCurrentEditorContent === 'function' ? window.getCurrentEditorContent(entry.id, stored) : stored;
}

/** The open document's text as a draft, when it holds anything a save has not stored yet. */
function snapshotWorthKeeping(): Draft | null {
  const entry = openDocument();
  if (!entry) return null;
  const content = liveText(entry);
  if (!window.unsavedChanges[entry.id] && content === (entry.content ?? '')) return null;
  const now = Date.now();
  return { fileId: entry.id, fileName: entry.name, content, timestamp: now, lastModified: now, sessionId: window.appSessionId ?? '' };
}

export function backupNow(): void {
  const draft = snapshotWorthKeeping();
  if (!draft) {
    dirty = false;
    return;
  }
  try {
    window.localStorage.setItem(DRAFT_KEY, JSON.stringify(draft));
    const meta = { lastBackupTime: draft.timestamp, fileId: draft.fileId, fileName: draft.fileName, sessionId: draft.sessionId };
    window.localStorage.setItem(DRAFT_META_KEY, JSON.stringify(meta));
    dirty = false;
  } catch (error) {
    // The flag stays set so the next tick tries again.
    console.error('[Draft] Failed to save draft:', error);
  }
}

export function markDirty(): void {
  dirty = true;
}

export function startBackupTimer(): void {
  if (backupTimer !== null) return;
  backupTimer = setInterval(() => {
    if (dirty) backupNow();
  }, BACKUP_INTERVAL_MS);
}

export function stopBackupTimer(): void {
  if (backupTimer !== null) clearInterval(backupTimer);
  backupTimer = null;
}

/** Removes the stored draft whoever wrote it: after a recovery or the user's refusal. */
export function discardDraft(): void {
  try {
    window.localStorage.removeItem(DRAFT_KEY);
    window.localStorage.removeItem(DRAFT_META_KEY);
  } catch (error) {
    console.error('[Draft] Failed to clear draft:', error);
  }
  dirty = false;
}

/**
 * Called by every local save. A save stores this page's text, so it ends this page's draft; a
 * draft left by an ended page is kept until the recovery has decided about it, because a save
 * made while the page starts would otherwise lose it unseen.
 */
export function clearDraft(): void {
  const draft = readDraft();
  if (draft && !isOwnDraft(draft, window.appSessionId ?? '')) {
    dirty = false;
    return;
  }
  discardDraft();
}

function observeEditor(): void {
  const editor = document.getElementById('vditor');
  if (!editor) return;
  new MutationObserver(markDirty).observe(editor, { childList: true, subtree: true, characterData: true });
}

/** Starts the backup timer and, once the editor has settled, watches it and the keyboard. */
export function init(): void {
  if (initialised) return;
  initialised = true;
  startBackupTimer();
  setTimeout(observeEditor, OBSERVE_DELAY_MS);
  document.addEventListener('keydown', markDirty, true);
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

export function hasRecoverableDraft(): boolean {
  return isRecoverable(readDraft(), window.appSessionId ?? '', window.files ?? []);
}

export function getDraftInfo(): DraftInfo | null {
  const draft = readDraft();
  return draft && isRecoverable(draft, window.appSessionId ?? '', window.files ?? []) ? draftInfoOf(draft) : null;
}

/**
 * The time (ms) of the service's copy of `name`, or null when unknown. Only the token proves the
 * user; without one there is nothing to ask.
 */
async function serverCopyTime(name: string): Promise<number | null> {
  const user = window.currentUser;
  if (!user?.token) return null;
  try {
    const query = new URLSearchParams({ username: user.username, filename: name });
    const response = await fetch(apiUrl(`/files/content?${query}`), { headers: { Authorization: `Bearer ${user.token}` } });
    if (!response.ok) return null;
    const answer = (await response.json()) as { code?: unknown; data?: { last_modified?: unknown } };
    const time = Number(answer?.data?.last_modified);
    return answer?.code === 200 && Number.isFinite(time) && time > 0 ? time : null;
  } catch (error) {
    console.error('[Draft] Failed to get cloud file modified time:', error);
    return null;
  }
}

export async function checkDraftRecoveryStatus(): Promise<RecoveryStatus> {
  try {
    const draft = readDraft();
    const verdict = localVerdict({
      draft,
      appSessionId: window.appSessionId ?? '',
      files: window.files ?? [],
      openFileId: window.currentFileId,
      unsavedChanges: window.unsavedChanges ?? {},
    });
    if (verdict.kind !== 'ask-server' || !draft) return recoveryStatus(verdict, draft, draft && draftInfoOf(draft), null);
    const cloudModified = verdict.document ? await serverCopyTime(verdict.document.name) : null;
    return recoveryStatus(verdict, draft, draftInfoOf(draft), cloudModified);
  } catch (error) {
    console.error('[Draft] Failed to check draft recovery status:', error);
    return NO_DRAFT;
  }
}

/**
 * Puts the draft's text into its document (stored, marked unsaved and, for a logged-in user,
 * waiting to be sent) and clears the draft; a document the library no longer has is left to the
 * caller to re-create.
 */
export function recoverDraft(): RecoverResult | null {
  try {
    const draft = readDraft();
    if (!draft || isOwnDraft(draft, window.appSessionId ?? '')) return null;
    const entry = findDraftDocument(window.files, draft);
    if (!entry) return { action: 'recreate', draft };
    entry.content = draft.content;
    entry.lastModified = draft.timestamp || Date.now();
    storeLibrary();
    window.unsavedChanges[entry.id] = true;
    markPendingForUser(entry.id);
    if (entry.id === window.currentFileId) window.setEditorContentForFile?.(entry.id, draft.content);
    discardDraft();
    return { action: 'restored', fileName: entry.name, draft };
  } catch (error) {
    console.error('[Draft] Failed to recover draft:', error);
    return null;
  }
}
