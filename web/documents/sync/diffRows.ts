// The comparison view's rows as markup: identical runs fold into one row that remembers its
// lines, so expanding needs no second diff. Every text is escaped here.

import { escapeHtml } from '../../shell/messages/strings';

export interface DiffOp {
  type: 'same' | 'removed' | 'added';
  left: string;
  right: string;
}

export interface SamePair {
  leftLineNo: number;
  rightLineNo: number;
  left: string;
  right: string;
}

export interface DiffTexts {
  folded: (count: number) => string;
  noDifferences: string;
}

function cells(leftNo: number | string, left: string | null, rightNo: number | string, right: string | null): string {
  const content = (value: string | null) =>
    value === null ? '<td class="diff-line-content diff-empty"></td>' : `<td class="diff-line-content"><pre>${escapeHtml(value)}</pre></td>`;
  return `<td class="diff-line-num">${leftNo}</td>${content(left)}<td class="diff-line-num">${rightNo}</td>${content(right)}`;
}

/** One unchanged row; `extraClass` marks rows inserted by expanding a folded run. */
export function sameRow(pair: SamePair, extraAttrs = ''): string {
  const unfolded = extraAttrs ? ' diff-same-unfolded' : '';
  return `<tr class="diff-line diff-same${unfolded}"${extraAttrs}>${cells(pair.leftLineNo, pair.left, pair.rightLineNo, pair.right)}</tr>`;
}

/** Reads back the pairs a folded row carries; a damaged attribute gives none. */
export function foldedPairs(encoded: string): SamePair[] {
  try {
    const value: unknown = JSON.parse(decodeURIComponent(encoded));
    return Array.isArray(value) ? (value as SamePair[]) : [];
  } catch {
    return [];
  }
}

/** Rows for the engine's line diff; throws when the answer is not a list. */
export function renderDiffRows(ops: unknown, folding: boolean, texts: DiffTexts): string {
  if (!Array.isArray(ops)) throw new Error('WASM diff returned invalid data');
  const rows: string[] = [];
  let run: SamePair[] = [];
  let foldCount = 0;
  let changed = false;
  let leftNo = 1;
  let rightNo = 1;
  const closeRun = () => {
    if (run.length === 0) return;
    foldCount += 1;
    const segment = encodeURIComponent(JSON.stringify(run));
    rows.push(
      `<tr class="diff-line diff-collapsed" data-collapse-id="diff-collapse-${foldCount}" data-collapsed-segment="${segment}"><td colspan="4">${escapeHtml(texts.folded(run.length))}</td></tr>`,
    );
    run = [];
  };
  for (const op of ops as DiffOp[]) {
    if (op.type === 'same') {
      const pair = { leftLineNo: leftNo, rightLineNo: rightNo, left: op.left ?? '', right: op.right ?? '' };
      if (folding) run.push(pair);
      else rows.push(sameRow(pair));
      leftNo += 1;
      rightNo += 1;
    } else if (op.type === 'removed') {
      closeRun();
      changed = true;
      rows.push(`<tr class="diff-line diff-removed">${cells(leftNo, op.left ?? '', '-', null)}</tr>`);
      leftNo += 1;
    } else if (op.type === 'added') {
      closeRun();
      changed = true;
      rows.push(`<tr class="diff-line diff-added">${cells('-', null, rightNo, op.right ?? '')}</tr>`);
      rightNo += 1;
    }
  }
  closeRun();
  if (!changed) return `<tr class="diff-line diff-collapsed"><td colspan="4">${escapeHtml(texts.noDifferences)}</td></tr>`;
  return rows.join('');
}
