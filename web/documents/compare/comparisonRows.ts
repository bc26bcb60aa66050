// The rows of a side-by-side comparison from the engine's line diff: line numbers on both sides,
// and every run of unchanged lines folded into one row that keeps its lines, so expanding needs
// no second diff. Pure; comparisonView.ts draws them.

import type { DiffRow } from '../../engine/gateway';

export interface LinePair {
  leftLineNo: number;
  rightLineNo: number;
  left: string;
  right: string;
}

export type ComparisonRow =
  | { kind: 'same'; pair: LinePair }
  | { kind: 'removed'; leftLineNo: number; text: string }
  | { kind: 'added'; rightLineNo: number; text: string }
  /** A run of unchanged lines, numbered from 1 in the order the runs appear. */
  | { kind: 'folded'; id: number; pairs: LinePair[] }
  | { kind: 'noDifferences' };

/** The rows for `diff`; with `folding`, unchanged runs fold. Throws when `diff` is not a list. */
export function comparisonRows(diff: unknown, folding = true): ComparisonRow[] {
  if (!Array.isArray(diff)) throw new Error('WASM diff returned invalid data');
  const rows: ComparisonRow[] = [];
  let run: LinePair[] = [];
  let folds = 0;
  let changed = false;
  let leftNo = 1;
  let rightNo = 1;
  const closeRun = () => {
    if (run.length === 0) return;
    folds += 1;
    rows.push({ kind: 'folded', id: folds, pairs: run });
    run = [];
  };
  for (const row of diff as DiffRow[]) {
    if (row.type === 'same') {
      const pair = { leftLineNo: leftNo, rightLineNo: rightNo, left: row.left ?? '', right: row.right ?? '' };
      if (folding) run.push(pair);
      else rows.push({ kind: 'same', pair });
      leftNo += 1;
      rightNo += 1;
    } else if (row.type === 'removed') {
      closeRun();
      changed = true;
      rows.push({ kind: 'removed', leftLineNo: leftNo, text: row.left ?? '' });
      leftNo += 1;
    } else if (row.type === 'added') {
      closeRun();
      changed = true;
      rows.push({ kind: 'added', rightLineNo: rightNo, text: row.right ?? '' });
      rightNo += 1;
    }
  }
  closeRun();
  return changed ? rows : [{ kind: 'noDifferences' }];
}
