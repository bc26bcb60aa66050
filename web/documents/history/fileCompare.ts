// Comparing the open document with another document of the library, side by side.

import { el } from '../../shell/dom';
import { showMessage } from '../../shell/messages';
import { comparisonTable } from '../compare/comparisonView';
import type { FileEntry } from '../library/entries';
import { currentEntry, libraryState } from '../library/store';
import { saveCurrentFile } from '../sync/save';
import { openLayer } from './layer';
import { say } from './texts';

/** Documents the open one can be compared with: other documents whose name does not start with ".". */
export function comparableDocuments(files: readonly FileEntry[], currentId: string): FileEntry[] {
  return files.filter((entry) => entry.type === 'file' && entry.id !== currentId && !entry.name.startsWith('.'));
}

function showResult(current: FileEntry, other: FileEntry): void {
  let table: HTMLElement;
  try {
    table = comparisonTable(current.content ?? '', other.content ?? '');
  } catch (error) {
    console.error('文件对比失败', error);
    return;
  }
  const close = el('button', {
    id: 'closeFileDiffResultBtn',
    className: 'history-layer-close',
    text: '×',
    attrs: { type: 'button', title: say('close'), 'aria-label': say('close') },
  });
  const box = el('div', { className: 'history-compare-box' }, [
    el('div', { className: 'history-compare-header' }, [
      el('div', {}, [
        el('h3', { text: say('diffTitle') }),
        el('div', { className: 'history-compare-subtitle', text: `${current.name} ↔ ${other.name}` }),
      ]),
      close,
    ]),
    el('div', { className: 'history-compare-hint', text: say('diffHint') }),
    el('div', { className: 'diff-headers' }, [
      el('div', { className: 'diff-version-header', text: say('currentColumn') + current.name }),
      el('div', { className: 'diff-version-header', text: say('compareColumn') + other.name }),
    ]),
    el('div', { id: 'fileDiffResultContent', className: 'diff-content' }, [table]),
  ]);
  const layer = openLayer({ id: 'fileDiffResultModal', shade: 0.8, layer: 'history-compare', box });
  close.addEventListener('click', () => layer.close());
}

/** Saves the open document, then lets the user pick the document to compare it with. */
export async function showFileDiffDialog(): Promise<void> {
  const open = currentEntry();
  if (!open) {
    showMessage(say('openFileFirst'), 'warning');
    return;
  }
  await saveCurrentFile(true).catch((error: unknown) => console.error('Failed to save before comparing:', error));
  const current = libraryState().files.find((entry) => entry.id === open.id);
  if (!current) {
    showMessage(say('currentMissing'), 'error');
    return;
  }
  const others = comparableDocuments(libraryState().files, current.id);
  const list = el('div', { className: 'history-file-pick-list' });
  const cancel = el('button', {
    id: 'cancelFileDiffBtn',
    className: 'history-plain-btn',
    text: say('cancel'),
    attrs: { type: 'button' },
  });
  const box = el('div', { className: 'history-file-pick-box' }, [
    el('h3', { text: say('selectFile') }),
    el('p', {}, [say('currentPrefix'), el('strong', { text: current.name })]),
    list,
    cancel,
  ]);
  const layer = openLayer({ id: 'fileDiffSelectModal', shade: 0.7, layer: 'history', box });
  cancel.addEventListener('click', () => layer.close());
  if (others.length === 0) {
    list.append(el('div', { className: 'history-empty', text: say('noOtherFiles') }));
    return;
  }
  for (const other of others) {
    const row = el('div', {
      className: 'diff-file-item',
      text: other.name,
      attrs: { 'data-file-id': other.id, role: 'button', tabindex: 0 },
    });
    row.addEventListener('click', () => {
      layer.close();
      showResult(current, other);
    });
    list.append(row);
  }
}
