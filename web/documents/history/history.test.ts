import { describe, expect, it } from 'vitest';
import type { FileEntry } from '../library/entries';
import { changeCounts } from './diffModel';
import { comparableDocuments } from './fileCompare';

describe('change summary counts', () => {
  it('reads missing counts as zero', () => {
    expect(changeCounts({ hasChanges: true, added: 2 })).toEqual({
      hasChanges: true,
      added: 2,
      removed: 0,
      changed: 0,
    });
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
