import { describe, expect, it } from 'vitest';
import type { DiffRow } from '../../engine/gateway';
import type { FileEntry } from '../../globals';
import { changeCounts, foldUnchanged } from './diffModel';
import { comparableDocuments } from './fileCompare';

const same = (text: string): DiffRow => ({ type: 'same', left: text, right: text });
const added = (text: string): DiffRow => ({ type: 'added', left: '', right: text });

/** Segments as "s3 f4 s1": shown or folded, with their row counts. */
function shape(rows: DiffRow[]): string {
  return foldUnchanged(rows)
    .map((segment) => `${segment.kind === 'folded' ? 'f' : 's'}${segment.rows.length}`)
    .join(' ');
}

describe('folding unchanged lines', () => {
  const run = (count: number) => Array.from({ length: count }, (_, index) => same(`l${index}`));
  it.each([
    ['a change in the middle keeps two lines of context each side', [...run(6), added('x'), ...run(6)], 'f4 s5 f4'],
    ['a change at the start', [added('x'), ...run(6)], 's3 f4'],
    ['a single spare line is not worth a fold', [...run(3), added('x')], 's4'],
    ['nothing changed: everything folds', run(5), 'f5'],
    ['two changes close together share their context', [added('a'), ...run(4), added('b')], 's6'],
  ])('%s', (_name, rows, expected) => {
    expect(shape(rows)).toBe(expected);
  });
  it('keeps every row, in order', () => {
    const rows = [...run(9), added('x'), ...run(9)];
    expect(foldUnchanged(rows).flatMap((segment) => segment.rows)).toEqual(rows);
  });
});

describe('change summary counts', () => {
  it('reads missing counts as zero', () => {
    expect(changeCounts({ hasChanges: true, added: 2 })).toEqual({ hasChanges: true, added: 2, removed: 0, changed: 0 });
    expect(changeCounts(null).hasChanges).toBe(false);
  });
});

describe('documents offered for comparison', () => {
  it('leaves out the open document, folders and names beginning with "."', () => {
    const files: FileEntry[] = [
      { id: '1', name: 'a.md', type: 'file' },
      { id: '2', name: 'b.md', type: 'file' },
      { id: '3', name: '.quillory_orders', type: 'file' },
      { id: '4', name: 'docs', type: 'folder' },
      { id: '5', name: 'docs/.hidden/c.md', type: 'file' },
    ];
    expect(comparableDocuments(files, '1').map((entry) => entry.id)).toEqual(['2', '5']);
  });
});
