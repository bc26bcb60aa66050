import { describe, expect, it } from 'vitest';
import type { DiffRow } from '../../engine/gateway';
import { comparisonRows } from './comparisonRows';

const row = (type: DiffRow['type'], left: string, right: string): DiffRow => ({ type, left, right });
const compact = (diff: DiffRow[], folding = true) =>
  comparisonRows(diff, folding)
    .map((item) => {
      switch (item.kind) {
        case 'same':
          return `=${item.pair.leftLineNo}/${item.pair.rightLineNo}`;
        case 'removed':
          return `-${item.leftLineNo}:${item.text}`;
        case 'added':
          return `+${item.rightLineNo}:${item.text}`;
        case 'folded':
          return `[${item.id}:${item.pairs.length}]`;
        case 'noDifferences':
          return 'none';
      }
    })
    .join(' ');

describe('comparison rows', () => {
  const diff = [
    row('same', 'a', 'a'),
    row('same', 'b', 'b'),
    row('removed', 'old', ''),
    row('added', '', 'new'),
    row('added', '', 'more'),
    row('same', 'z', 'z'),
  ];
  it('numbers both sides and folds each unchanged run into one row that keeps its lines', () => {
    expect(compact(diff)).toBe('[1:2] -3:old +3:new +4:more [2:1]');
    const folded = comparisonRows(diff)[0];
    expect(folded).toEqual({
      kind: 'folded',
      id: 1,
      pairs: [
        { leftLineNo: 1, rightLineNo: 1, left: 'a', right: 'a' },
        { leftLineNo: 2, rightLineNo: 2, left: 'b', right: 'b' },
      ],
    });
  });
  it('without folding every unchanged line is its own row; identical texts give one row', () => {
    expect(compact(diff, false)).toBe('=1/1 =2/2 -3:old +3:new +4:more =4/5');
    expect(compact([row('same', 'a', 'a')])).toBe('none');
    expect(compact([])).toBe('none');
  });
  it('an engine answer that is not a list is an error', () => {
    expect(() => comparisonRows(null)).toThrow('WASM diff returned invalid data');
  });
});
