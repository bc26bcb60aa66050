// The history dialog: a document's versions with preview, restore and delete, a page at a time
// with a button for the next page, and a toolbar for selecting versions, deleting the selection
// and clearing the whole history.

import './history.css';
import { openDialog, type Dialog } from '../../shell/dialogs/dialog';
import { el, byId } from '../../shell/dom';
import { errorMessage } from '../../shell/errors';
import { showMessage } from '../../shell/messages';
import { liveText } from '../library/editorContent';
import { findEntry } from '../library/store';
import { confirmLayer, paragraph } from './layer';
import { say } from './texts';
import { deleteHistoryVersion, previewHistoryVersion, restoreFromHistory } from './versionActions';
import {
  deleteSelectedOnServer,
  deleteVersionsOnServer,
  getFileHistory,
  getVersionContent,
  type HistoryVersion,
} from './versions';

const REOPEN_AFTER_BATCH_MS = 500;
const REOPEN_AFTER_DELETE_MS = 1000;

/** Version ids ticked in the open dialog; cleared when it opens and after a batch deletion. */
let selection = new Set<number>();
let openFile: { fileId: string; filename: string } | null = null;

let dialog: Dialog<void> | null = null;

export function closeHistoryDialog(): void {
  dialog?.close();
  dialog = null;
}

function reopenAfter(delay: number, file: { fileId: string; filename: string }): void {
  closeHistoryDialog();
  setTimeout(() => void showHistoryModal(file.fileId, file.filename), delay);
}

/** The toolbar and name line live above the list; made once inside the dialog. */
function ensureDialogParts(): { list: HTMLElement; name: HTMLElement; toolbar: HTMLElement } | null {
  const list = byId('historyList');
  if (!list) return null;
  let name = byId('historyFileName');
  if (!name) {
    name = el('div', { id: 'historyFileName', className: 'history-file-name' });
    const info = el('div', { className: 'history-info', text: say('historyLimit') });
    const toolbar = el('div', { id: 'historyBatchToolbar', className: 'history-batch-toolbar' }, [
      el('label', { className: 'history-select-all' }, [
        el('input', { id: 'historySelectAllCheckbox', attrs: { type: 'checkbox' } }),
        el('span', { id: 'historySelectAllText', text: say('selectAll') }),
      ]),
      el('span', { id: 'historySelectedCount', className: 'history-selected-count' }),
      el('button', {
        id: 'historyBatchDeleteBtn',
        className: 'history-danger-btn',
        text: say('batchDelete'),
        attrs: { type: 'button' },
      }),
      el('button', {
        id: 'historyClearAllBtn',
        className: 'history-plain-btn',
        text: say('clearAll'),
        attrs: { type: 'button' },
      }),
    ]);
    list.before(name, info, toolbar);
    bindToolbar();
  }
  return { list, name, toolbar: byId('historyBatchToolbar')! };
}

function versionBoxes(): HTMLInputElement[] {
  return Array.from(document.querySelectorAll<HTMLInputElement>('#historyList .history-version-checkbox'));
}

/** Shows the count and batch button only with a selection; the select-all label follows the boxes. */
function refreshToolbar(): void {
  const count = byId('historySelectedCount');
  const batch = byId('historyBatchDeleteBtn');
  const any = selection.size > 0;
  if (count) {
    count.style.display = any ? 'flex' : 'none';
    count.textContent = say('selected', { count: selection.size });
  }
  if (batch) batch.style.display = any ? 'inline-flex' : 'none';
  const boxes = versionBoxes();
  const all = boxes.length > 0 && boxes.every((box) => box.checked);
  const label = byId('historySelectAllText');
  if (label) label.textContent = say(all ? 'deselectAll' : 'selectAll');
}

function tick(box: HTMLInputElement, on: boolean): void {
  box.checked = on;
  const id = Number(box.dataset.versionId);
  if (on) selection.add(id);
  else selection.delete(id);
  box.closest('.history-version')?.classList.toggle('selected', on);
}

function bindToolbar(): void {
  const all = byId<HTMLInputElement>('historySelectAllCheckbox');
  all?.addEventListener('change', () => {
    for (const box of versionBoxes()) tick(box, all.checked);
    refreshToolbar();
  });
  byId('historyBatchDeleteBtn')?.addEventListener('click', confirmBatchDelete);
  byId('historyClearAllBtn')?.addEventListener('click', confirmClearAll);
}

function confirmBatchDelete(): void {
  void batchDelete();
}

async function batchDelete(): Promise<void> {
  const file = openFile;
  if (!file) return;
  if (selection.size === 0) {
    showMessage(say('noneSelected'), 'warning');
    return;
  }
  const ids = Array.from(selection);
  await confirmLayer({
    heading: say('batchHeading'),
    body: [
      paragraph(say('batchQuestion')),
      el('p', {}, [el('strong', { className: 'history-danger-count', text: String(ids.length) }), say('batchCount')]),
    ],
    confirmText: say('confirmDelete'),
    busyText: say('deleting'),
    onConfirm: async () => {
      try {
        const answer = await deleteSelectedOnServer(file.filename, ids);
        if (!answer.ok) throw new Error(answer.message || say('deleteFailedReason'));
      } catch (error) {
        showMessage(say('batchFailed') + errorMessage(error), 'error');
        return false;
      }
      showMessage(say('batchDone', { count: ids.length }), 'success');
      selection = new Set();
      reopenAfter(REOPEN_AFTER_BATCH_MS, file);
      return true;
    },
  });
}

function confirmClearAll(): void {
  const file = openFile;
  if (!file) return;
  void confirmLayer({
    heading: say('clearAll'),
    body: [
      paragraph(say('clearQuestion')),
      paragraph(say('cannotUndo'), 'history-danger-text'),
      paragraph(say('fileLabel') + file.filename),
    ],
    confirmText: say('confirmClear'),
    busyText: say('clearing'),
    onConfirm: async () => {
      try {
        const answer = await deleteVersionsOnServer(file.filename, 0);
        if (!answer.ok) throw new Error(answer.message || say('clearFailedReason'));
      } catch (error) {
        showMessage(say('clearFailed') + errorMessage(error), 'error');
        return false;
      }
      showMessage(say('cleared'), 'success');
      selection = new Set();
      closeHistoryDialog();
      return true;
    },
  });
}

function formatTime(timestamp: unknown): string {
  const time = typeof timestamp === 'number' ? timestamp : Date.parse(String(timestamp));
  return Number.isFinite(time) ? new Date(time).toLocaleString() : String(timestamp ?? '');
}

/** The list's start of the text, marked when the text goes on. */
function excerpt(version: HistoryVersion): string {
  const shown = new TextEncoder().encode(version.excerpt).length;
  return shown < version.size ? `${version.excerpt}...` : version.excerpt;
}

/** Runs `use` with the version's whole text, which the list does not carry; says when it cannot. */
function withContent(filename: string, id: number, use: (content: string) => void): void {
  getVersionContent(filename, id).then(use, (error: unknown) =>
    showMessage(say('versionLoadFailed') + errorMessage(error), 'error'),
  );
}

function button(text: string, action: () => void): HTMLButtonElement {
  return el('button', { className: 'history-plain-btn', text, attrs: { type: 'button' }, on: { click: action } });
}

/** Versions read whole at most to find the current one, since the list carries excerpts only. */
const CURRENT_CANDIDATES_READ = 3;

/**
 * The id of the newest version whose text is the document's text now (the editor's, for the open
 * one), or null: no version is the current text while this device holds changes not saved yet.
 * Only versions whose excerpt begins the text are read whole, so opening costs one read at most
 * in the usual case.
 */
async function currentVersionId(versions: HistoryVersion[], fileId: string, filename: string): Promise<number | null> {
  const entry = findEntry(fileId);
  if (!entry) return null;
  const now = liveText(entry).trimEnd();
  const candidates = versions
    .filter((version) => now.startsWith(version.excerpt.trimEnd()))
    .slice(0, CURRENT_CANDIDATES_READ);
  for (const candidate of candidates) {
    try {
      if ((await getVersionContent(filename, candidate.version_id)).trimEnd() === now) return candidate.version_id;
    } catch {
      // Unreadable now: the row is simply not marked.
      return null;
    }
  }
  return null;
}

function versionRow(version: HistoryVersion, isCurrent: boolean, fileId: string, filename: string): HTMLElement {
  const id = version.version_id;
  const title = el('div', { className: 'history-version-title', text: say('version') + id }, [
    isCurrent ? el('small', { className: 'history-version-current-tag', text: ` (${say('current')})` }) : null,
  ]);
  const box = isCurrent
    ? null
    : el('input', { className: 'history-version-checkbox', attrs: { type: 'checkbox', 'data-version-id': id } });
  box?.addEventListener('change', () => {
    tick(box, box.checked);
    refreshToolbar();
  });
  const actions = el('div', { className: 'history-version-actions' }, [
    button(say('preview'), () =>
      withContent(filename, id, (content) => previewHistoryVersion(filename, id, content, version.timestamp)),
    ),
    isCurrent
      ? null
      : button(say('restore'), () =>
          withContent(filename, id, (content) => {
            void restoreFromHistory(filename, id, content, fileId).then((restored) => {
              if (restored) closeHistoryDialog();
            });
          }),
        ),
    button(say('delete'), () => {
      void deleteHistoryVersion(filename, id).then((deleted) => {
        if (deleted) reopenAfter(REOPEN_AFTER_DELETE_MS, { fileId, filename });
      });
    }),
  ]);
  return el(
    'div',
    { className: `history-version${isCurrent ? ' history-version-current' : ''}`, attrs: { 'data-version-id': id } },
    [
      el('div', { className: 'history-version-head' }, [box, title]),
      el('div', { className: 'history-version-time', text: formatTime(version.timestamp) }),
      el('div', { className: 'history-version-excerpt', text: excerpt(version) }),
      actions,
    ],
  );
}

/**
 * Shows the rows of a page after those already listed, and below them a button for the next page
 * while versions remain.
 */
function showPage(
  list: HTMLElement,
  page: { versions: HistoryVersion[]; total: number },
  shownBefore: number,
  file: { fileId: string; filename: string; currentId: number | null },
): void {
  byId('historyMoreBtn')?.remove();
  list.append(
    ...page.versions.map((version) =>
      versionRow(version, version.version_id === file.currentId, file.fileId, file.filename),
    ),
  );
  const shown = shownBefore + page.versions.length;
  if (page.versions.length > 0 && shown < page.total) {
    const more = el('button', {
      id: 'historyMoreBtn',
      className: 'history-plain-btn history-more-btn',
      text: say('loadMore', { count: page.total - shown }),
      attrs: { type: 'button' },
    });
    more.addEventListener('click', () => {
      more.disabled = true;
      void getFileHistory(file.filename, shown).then((next) => {
        if (openFile?.fileId !== file.fileId) return;
        // A page that could not be read leaves the button for another try.
        if (next.versions.length === 0) {
          more.disabled = false;
          return;
        }
        showPage(list, next, shown, file);
        refreshToolbar();
      });
    });
    list.append(more);
  }
}

/** Opens the dialog for a document and lists its newest versions, a page at a time. */
export async function showHistoryModal(fileId: string, filename: string): Promise<void> {
  const parts = ensureDialogParts();
  if (!parts) return;
  openFile = { fileId, filename };
  selection = new Set();
  const all = byId<HTMLInputElement>('historySelectAllCheckbox');
  if (all) all.checked = false;
  parts.name.textContent = filename;
  const overlay = byId('historyModalOverlay');
  if (overlay && !dialog) {
    dialog = openDialog<void>(overlay, { dismissValue: undefined, closeButtons: [byId('closeHistoryBtn')] });
    void dialog.result.then(() => {
      dialog = null;
    });
  }
  parts.list.replaceChildren(
    el('div', { className: 'history-loading' }, [
      el('i', { className: 'fas fa-spinner fa-spin' }),
      ` ${say('loading')}`,
    ]),
  );
  refreshToolbar();
  try {
    const page = await getFileHistory(filename);
    if (page.versions.length === 0) {
      parts.toolbar.style.display = 'none';
      parts.list.replaceChildren(el('div', { className: 'history-empty', text: say('none') }));
      return;
    }
    parts.toolbar.style.display = 'flex';
    parts.list.replaceChildren();
    const currentId = await currentVersionId(page.versions, fileId, filename);
    showPage(parts.list, page, 0, { fileId, filename, currentId });
    refreshToolbar();
  } catch (error) {
    parts.list.replaceChildren(
      el('div', { className: 'history-empty', text: say('loadFailed') + errorMessage(error) }),
    );
  }
}
