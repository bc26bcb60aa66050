// Comparing the open document with another document of the library, side by side.

import type { FileEntry } from '../../globals';
import { el } from '../../shell/dom';
import { showComparison } from './compareLayer';
import { diffRows } from './diffView';
import { openLayer } from './layers';
import { say } from './texts';

/** Documents the open one can be compared with: other documents whose name does not start with ".". */
export function comparableDocuments(files: readonly FileEntry[], currentId: string): FileEntry[] {
  return files.filter((entry) => entry.type === 'file' && entry.id !== currentId && !entry.name.startsWith('.'));
}

function showResult(current: FileEntry, other: FileEntry): void {
  try {
    const rows = diffRows(current.content ?? '', other.content ?? '');
    showComparison({
      id: 'fileDiffResultModal',
      closeButtonId: 'closeFileDiffResultBtn',
      contentId: 'fileDiffResultContent',
      title: say('diffTitle'),
      subtitle: `${current.name} ↔ ${other.name}`,
      leftTitle: say('currentColumn') + current.name,
      rightTitle: say('compareColumn') + other.name,
      rows,
    });
  } catch (error) {
    console.error('文件对比失败', error);
  }
}

/** Saves the open document, then lets the user pick the document to compare it with. */
export async function showFileDiffDialog(): Promise<void> {
  const currentId = window.currentFileId;
  if (!currentId) {
    window.showMessage?.(say('openFileFirst'), 'warning');
    return;
  }
  await window.saveCurrentFile?.(true);
  const current = window.files.find((entry) => entry.id === currentId);
  if (!current) {
    window.showMessage?.(say('currentMissing'), 'error');
    return;
  }
  const others = comparableDocuments(window.files, currentId);
  const list = el('div', { className: 'history-file-pick-list' });
  const cancel = el('button', { id: 'cancelFileDiffBtn', className: 'history-plain-btn', text: say('cancel'), attrs: { type: 'button' } });
  const box = el('div', { className: 'history-file-pick-box' }, [
    el('h3', { text: say('selectFile') }),
    el('p', {}, [say('currentPrefix'), el('strong', { text: current.name })]),
    list,
    cancel,
  ]);
  const layer = openLayer({ id: 'fileDiffSelectModal', shade: 0.7, zIndex: 10001, box });
  cancel.addEventListener('click', layer.close);
  if (others.length === 0) {
    list.append(el('div', { className: 'history-empty', text: say('noOtherFiles') }));
    return;
  }
  for (const other of others) {
    const row = el('div', { className: 'diff-file-item', text: other.name, attrs: { 'data-file-id': other.id, role: 'button', tabindex: 0 } });
    row.addEventListener('click', () => {
      layer.close();
      showResult(current, other);
    });
    list.append(row);
  }
}
