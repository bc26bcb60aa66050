// Which lines of the merge preview's panes to highlight, and where a pane scrolls to show a line.

export interface MergeConflictLine {
  line?: number;
  local?: unknown;
  remote?: unknown;
}

export type PaneKind = 'local' | 'server' | 'merged';

function valueSet(conflicts: readonly MergeConflictLine[], side: 'local' | 'remote'): string[] {
  const values = conflicts.map((conflict) => String(conflict[side] ?? '').trim()).filter((value) => value !== '');
  return [...new Set(values)];
}

const containsAny = (line: string, values: string[]) => values.some((value) => line.includes(value));

/** The highlight classes of every line of one pane ('' for a plain line). */
export function lineHighlights(text: string, pane: PaneKind, conflicts: readonly MergeConflictLine[]): string[] {
  const local = valueSet(conflicts, 'local');
  const remote = valueSet(conflicts, 'remote');
  return text.split('\n').map((line) => {
    const hasLocal = pane !== 'server' && containsAny(line, local);
    const hasRemote = pane !== 'local' && containsAny(line, remote);
    if (hasLocal && hasRemote) return 'merge-preview-line-hl merge-preview-line-hl-both';
    if (hasLocal) return 'merge-preview-line-hl merge-preview-line-hl-local';
    if (hasRemote) return 'merge-preview-line-hl merge-preview-line-hl-remote';
    return '';
  });
}

/** The scroll offset that puts line `line` (from 1) at the same relative height in a pane. */
export function relativeScrollTop(line: number, lineCount: number, scrollHeight: number, clientHeight: number): number {
  const n = Math.max(1, lineCount);
  const k = Math.min(n - 1, Math.max(0, line - 1));
  return Math.round(Math.max(0, scrollHeight - clientHeight) * (n <= 1 ? 0 : k / (n - 1)));
}
