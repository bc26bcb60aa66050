// Side-by-side rows of a line diff with unchanged runs folded behind a toggle.

import type { DiffRow } from '../../engine/gateway';
import { el } from '../../shell/dom';
import { foldUnchanged, hasDifferences } from './diffModel';
import { say } from './texts';

function rowElement(row: DiffRow): HTMLElement {
  return el('div', { className: `history-diff-row history-diff-${row.type}` }, [
    el('div', { className: 'history-diff-cell', text: row.left }),
    el('div', { className: 'history-diff-cell', text: row.right }),
  ]);
}

function foldElement(rows: DiffRow[]): HTMLElement {
  const toggle = el('div', { className: 'history-diff-fold', text: say('foldedLines', { count: rows.length }), attrs: { role: 'button', tabindex: 0 } });
  toggle.addEventListener('click', () => toggle.replaceWith(...rows.map(rowElement)));
  return toggle;
}

/** The rows of `rows` for a comparison area; a single "No differences" row when nothing differs. */
export function renderComparisonRows(rows: readonly DiffRow[]): HTMLElement {
  const area = el('div', { className: 'history-diff-rows' });
  if (!hasDifferences(rows)) {
    area.append(el('div', { className: 'history-diff-empty', text: say('noDifferences') }));
    return area;
  }
  for (const segment of foldUnchanged(rows)) {
    if (segment.kind === 'folded') area.append(foldElement(segment.rows));
    else area.append(...segment.rows.map(rowElement));
  }
  return area;
}

/** The engine's line diff from `before` to `after`; throws when the engine cannot answer. */
export function diffRows(before: string, after: string): DiffRow[] {
  const rows = window.wasmTextEngineGateway?.diff(before, after);
  if (!rows) throw new Error('wasm text engine diff unavailable');
  return rows;
}
