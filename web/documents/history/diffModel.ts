// Pure steps of the comparison views: which unchanged runs fold away, and the change summary
// shown before a restore.

import type { DiffRow } from '../../engine/gateway';

export type DiffSegment = { kind: 'shown'; rows: DiffRow[] } | { kind: 'folded'; rows: DiffRow[] };

/** Unchanged lines kept beside each change so the reader sees where it is. */
export const CONTEXT_LINES = 2;

/**
 * Splits rows into shown and folded segments: every unchanged line further than CONTEXT_LINES
 * from a change folds, when it saves at least two rows.
 */
export function foldUnchanged(rows: readonly DiffRow[]): DiffSegment[] {
  const keep = rows.map((row) => row.type !== 'same');
  rows.forEach((row, index) => {
    if (row.type === 'same') return;
    for (let offset = 1; offset <= CONTEXT_LINES; offset += 1) {
      if (index - offset >= 0) keep[index - offset] = true;
      if (index + offset < rows.length) keep[index + offset] = true;
    }
  });
  const segments: DiffSegment[] = [];
  let start = 0;
  while (start < rows.length) {
    let end = start;
    while (end < rows.length && keep[end] === keep[start]) end += 1;
    const slice = rows.slice(start, end);
    const fold = !keep[start] && slice.length >= 2;
    const last = segments[segments.length - 1];
    if (!fold && last?.kind === 'shown') last.rows.push(...slice);
    else segments.push({ kind: fold ? 'folded' : 'shown', rows: slice });
    start = end;
  }
  return segments;
}

export function hasDifferences(rows: readonly DiffRow[]): boolean {
  return rows.some((row) => row.type !== 'same');
}

export interface VersionComparison {
  hasChanges?: boolean;
  added?: number;
  removed?: number;
  changed?: number;
}

export interface ChangeCounts {
  hasChanges: boolean;
  added: number;
  removed: number;
  changed: number;
}

/** The engine's positional comparison with missing counts read as 0. */
export function changeCounts(answer: VersionComparison | null | undefined): ChangeCounts {
  return {
    hasChanges: !!answer?.hasChanges,
    added: Number(answer?.added) || 0,
    removed: Number(answer?.removed) || 0,
    changed: Number(answer?.changed) || 0,
  };
}
