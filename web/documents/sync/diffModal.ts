// The comparison view: local on the left, server on the right, identical runs folded.

import { byId, el } from '../../shell/dom';
import { text } from '../../shell/i18n/lookup';
import type { ContentConflict } from './conflicts';
import { foldedPairs, renderDiffRows, sameRow } from './diffRows';
import { bindOverlayClose, formatTime } from './overlayClose';

export function diffTexts() {
  return {
    folded: (count: number) => text('diffFolded', '[已折叠 {count} 行相同内容，点击展开]').replace('{count}', String(count)),
    noDifferences: text('diffNoDifferences', '无差异内容'),
  };
}

function versionHeader(label: string, timeId: string): HTMLElement {
  return el('div', { className: 'diff-version-header' }, [el('span', { className: 'diff-version-label', text: label }), el('span', { id: timeId, className: 'diff-version-time' })]);
}

function panel(): HTMLElement {
  return el('div', { className: 'modal diff-modal' }, [
    el('div', { className: 'modal-header' }, [
      el('h3', { text: text('diffTitle', '文件差异对比') }),
      el('span', { id: 'diffFileName', className: 'diff-file-name' }),
      el('button', { id: 'closeDiffBtn', className: 'modal-close', attrs: { type: 'button', title: text('close', '关闭') }, html: '&times;' }),
    ]),
    el('div', { className: 'diff-info', text: text('diffInfo', '左侧为旧内容，右侧为新内容；相同的连续行已折叠。') }),
    el('div', { className: 'diff-headers' }, [versionHeader(text('localVersion', '本地版本'), 'diffLocalTime'), versionHeader(text('serverVersion', '服务器版本'), 'diffServerTime')]),
    el('div', { id: 'diffContent', className: 'diff-content' }),
    el('div', { className: 'modal-actions' }, [el('button', { id: 'closeDiffModalBtn', className: 'btn btn-secondary', attrs: { type: 'button' }, text: text('close', '关闭') })]),
  ]);
}

/** Expands a folded row into its identical lines, or folds them back. */
function toggleFolded(row: HTMLElement): void {
  const id = row.dataset.collapseId;
  if (!id) return;
  if (row.classList.toggle('is-expanded')) {
    const rows = foldedPairs(row.dataset.collapsedSegment ?? '').map((pair) => sameRow(pair, ` data-expanded-from="${id}"`));
    row.insertAdjacentHTML('afterend', rows.join(''));
  } else {
    row.parentElement?.querySelectorAll(`[data-expanded-from="${id}"]`).forEach((inserted) => inserted.remove());
  }
}

/** Fills the comparison view with rows comparing `before` and `after`, folding bound. */
export function fillDiffContent(container: HTMLElement, before: string, after: string): void {
  const ops = window.wasmTextEngineGateway?.diff?.(before, after);
  const table = el('table', { className: 'diff-table', html: renderDiffRows(ops, true, diffTexts()) });
  table.addEventListener('click', (event) => {
    const row = (event.target as HTMLElement).closest<HTMLElement>('tr.diff-collapsed');
    if (row) toggleFolded(row);
  });
  container.replaceChildren(table);
}

export function showDiffModal(conflict: Pick<ContentConflict, 'filename' | 'localContent' | 'serverContent' | 'localModified' | 'serverModified'>): void {
  const overlay = byId('diffModalOverlay');
  if (!overlay) return;
  overlay.replaceChildren(panel());
  byId('diffFileName')!.textContent = conflict.filename;
  byId('diffLocalTime')!.textContent = formatTime(conflict.localModified);
  byId('diffServerTime')!.textContent = formatTime(conflict.serverModified);
  try {
    fillDiffContent(byId('diffContent')!, conflict.localContent, conflict.serverContent);
  } catch (error) {
    window.showMessage?.(error instanceof Error ? error.message : String(error), 'error');
    return;
  }
  const unbind = bindOverlayClose(overlay, [byId('closeDiffBtn'), byId('closeDiffModalBtn')], () => {
    unbind();
    overlay.classList.remove('show');
  });
  overlay.classList.add('show');
}
