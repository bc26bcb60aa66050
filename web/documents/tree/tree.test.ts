import { describe, expect, it } from 'vitest';
import type { FileEntry } from '../library/entries';
import { ORDERS_FILE_NAME } from '../library/entries';
import { replacePrefix } from '../library/paths';
import { modifiedTimeText, previewText } from './inlineLine';
import { folderListing } from './moveDialog';
import { folderPrefixFor, renamePatches, uniqueNameInFolder } from './names';
import { reorderedNumbers } from './reorder';
import { buildFileTreeData, hashPath, virtualFolderId } from './treeData';

// The engine's semantics for the paths used here: "" is the parent of a top-level name.
const paths = {
  parent: (path: string) => (path.includes('/') ? path.slice(0, path.lastIndexOf('/')) : ''),
  base: (path: string) => path.slice(path.lastIndexOf('/') + 1),
};

const doc = (id: string, name: string, extra: Partial<FileEntry> = {}): FileEntry => ({
  id,
  name,
  type: 'file',
  content: '',
  ...extra,
});
const folder = (id: string, name: string, extra: Partial<FileEntry> = {}): FileEntry => ({
  id,
  name,
  type: 'folder',
  content: '',
  ...extra,
});

function tree(
  entries: FileEntry[],
  sorting: unknown = 'alphabetical',
  orders: Record<string, number> = {},
  currentFileId: string | null = null,
) {
  return buildFileTreeData({ entries, orders, sorting, currentFileId, paths });
}

/** The texts of the children of `parentPath` ("" for the top level) in display order. */
function siblings(entries: FileEntry[], sorting: unknown, parentPath = ''): string[] {
  const nodes = buildFileTreeData({ entries, orders: {}, sorting, currentFileId: null, paths });
  const parentId = parentPath ? nodes.find((node) => node.data.path === parentPath)!.id : '#';
  return nodes.filter((node) => node.parent === parentId).map((node) => node.text);
}

/** The slow, obviously right hash: exact arithmetic, then wrapped to signed 32 bits. */
function referenceHash(text: string): number {
  let hash = 0n;
  for (const unit of Array.from({ length: text.length }, (_, index) => text.charCodeAt(index)))
    hash = BigInt.asIntN(32, hash * 31n + BigInt(unit));
  return Number(hash);
}

describe('path hash', () => {
  it('is the 31-based hash over UTF-16 units, signed 32-bit', () => {
    expect(hashPath('')).toBe(0);
    expect(hashPath('hello')).toBe(99162322);
    expect(hashPath('polygenelubricants')).toBe(-2147483648);
    for (const text of ['docs/notes/plan', '文件夹/笔记', 'a'.repeat(500), '😀/x', '<img src=x onerror=alert(1)>']) {
      expect(hashPath(text)).toBe(referenceHash(text));
    }
  });
  it('names virtual folders by the absolute value', () => {
    expect(virtualFolderId('polygenelubricants')).toBe('v_folder_2147483648');
    expect(virtualFolderId('hello')).toBe('v_folder_99162322');
  });
});

describe('tree data', () => {
  it('implied folders become virtual nodes under their parents; the order file is left out', () => {
    const nodes = tree([doc('1', 'docs/a/b'), doc('o', ORDERS_FILE_NAME)]).sort(
      (a, b) => a.data.path.length - b.data.path.length,
    );
    expect(nodes.map((node) => [node.id, node.parent, node.text, node.type, node.data.isVirtual])).toEqual([
      [virtualFolderId('docs'), '#', 'docs', 'folder', true],
      [virtualFolderId('docs/a'), virtualFolderId('docs'), 'a', 'folder', true],
      ['1', virtualFolderId('docs/a'), 'b', 'file', false],
    ]);
  });
  it('a real folder entry replaces the virtual node; the open document is selected', () => {
    const nodes = tree([doc('1', 'docs/x'), folder('f', 'docs')], 'alphabetical', {}, '1');
    expect(nodes.find((node) => node.data.path === 'docs')).toMatchObject({ id: 'f', data: { isVirtual: false } });
    expect(nodes.find((node) => node.id === '1')).toMatchObject({
      parent: 'f',
      state: { selected: true, opened: false },
    });
  });
  it('a virtual folder takes its number from the order map', () => {
    expect(tree([doc('1', 'v/x')], 'alphabetical', { v: 30 }).find((node) => node.data.path === 'v')!.data.order).toBe(
      30,
    );
  });

  const sample = [
    doc('1', 'b', { lastModified: 100, content: 'xx' }),
    doc('2', 'a', { lastModified: 300, content: 'x' }),
    doc('3', 'c', { lastModified: 200, content: 'xxx' }),
    folder('4', 'd', { lastModified: 400 }),
  ];
  it.each([
    ['modifiedTime', ['d', 'a', 'c', 'b']],
    [undefined, ['d', 'a', 'c', 'b']],
    ['fileSize', ['c', 'b', 'a', 'd']],
    ['alphabetical', ['a', 'b', 'c', 'd']],
  ])('sorting %s', (sorting, expected) => {
    expect(siblings(sample, sorting)).toEqual(expected);
  });
  it('a manual number wins over the setting; ties fall back to the names', () => {
    const entries = [
      doc('1', 'new', { lastModified: 900, order: 10 }),
      doc('2', 'old', { lastModified: 1 }),
      doc('3', 'z', { lastModified: 5, order: 10 }),
      doc('4', 'y', { lastModified: 5, order: 10 }),
    ];
    expect(siblings(entries, 'modifiedTime')).toEqual(['old', 'new', 'y', 'z']);
  });
  it('virtual folders count as time 0 and size 0', () => {
    expect(
      siblings(
        [doc('1', 'v/x', { lastModified: 50, content: 'long text' }), doc('2', 'top', { lastModified: 10 })],
        'modifiedTime',
      ),
    ).toEqual(['top', 'v']);
    expect(
      siblings([doc('1', 'v/x', { content: 'long text' }), doc('2', 'top', { content: 'x' })], 'fileSize'),
    ).toEqual(['top', 'v']);
  });
  it('an empty library or one with only the order file has no nodes', () => {
    expect(tree([])).toEqual([]);
    expect(tree([doc('o', ORDERS_FILE_NAME)])).toEqual([]);
  });
});

describe('inline line', () => {
  it.each([
    ['# Title\n\nSome *text*', 'Title Some text'],
    ['```js\ncode()\n```\nafter `inline` words', 'after words'],
    ['see ![img](a.png) and [link](http://x)', 'see and'],
    ['> quote | table - item ~ _u_', 'quote table item u'],
    ['abcdefghijklmnopqrstuvwxyz0123', 'abcdefghijklmnopqrstuvwxyz...'],
    ['abcdefghijklmnopqrstuvwxyz', 'abcdefghijklmnopqrstuvwxyz'],
    ['# \n---\n', ''],
  ])('%j → %j', (content, expected) => expect(previewText(content)).toBe(expected));
  it('an invalid time shows nothing; a missing one shows now', () => {
    expect(modifiedTimeText('not a time')).toBe('');
    expect(modifiedTimeText(undefined, 'en-US', 0)).toBe(new Date(0).toLocaleString('en-US'));
  });
});

describe('names', () => {
  const entries = [doc('1', 'docs/New File'), doc('2', 'docs/New File2'), doc('3', 'New File')];
  it.each([
    ['New File', 'docs', 'New File3'],
    ['New File', '', 'New File2'],
    ['New File', 'other', 'New File'],
  ])('unique %s in %j is %s', (base, inFolder, expected) =>
    expect(uniqueNameInFolder(entries, base, inFolder)).toBe(expected),
  );

  it.each([
    [null, ''],
    [{ path: 'docs', type: 'folder' }, 'docs/'],
    [{ path: 'docs/a/note', type: 'file' }, 'docs/a/'],
    [{ path: 'note', type: 'file' }, ''],
  ])('new entries beside %j start with %j', (selected, expected) =>
    expect(folderPrefixFor(selected, paths.parent)).toBe(expected),
  );

  it('renaming a folder moves everything below it, and only that', () => {
    const library = [
      folder('f', 'a'),
      doc('1', 'a/x'),
      folder('g', 'a/b'),
      doc('2', 'a/b/y'),
      doc('3', 'ab/z'),
      doc('4', 'a'),
    ];
    const { patches, renamed } = renamePatches(library, library[0]!, 'c/d', 9);
    expect(renamed.map(({ oldName, newName }) => `${oldName}>${newName}`)).toEqual([
      'a>c/d',
      'a/x>c/d/x',
      'a/b>c/d/b',
      'a/b/y>c/d/b/y',
      'a>c/d',
    ]);
    expect(patches.f).toEqual({ name: 'c/d', lastModified: 9 });
    expect(patches['3']).toBeUndefined();
  });
  it('renaming a document leaves same-prefixed entries alone', () => {
    const library = [doc('1', 'a'), doc('2', 'a/x')];
    expect(renamePatches(library, library[0]!, 'b', 1).patches).toEqual({ 1: { name: 'b', lastModified: 1 } });
  });
  it('prefix replacement matches whole segments', () => {
    expect(replacePrefix('notes/a', 'notes', 'n')).toBe('n/a');
    expect(replacePrefix('notesx/a', 'notes', 'n')).toBe('notesx/a');
  });
});

describe('reordering', () => {
  it.each([
    ['b', 'up', 'b=0 a=10 c=20'],
    ['b', 'down', 'a=0 c=10 b=20'],
    ['a', 'up', null],
    ['c', 'down', null],
  ] as const)('%s %s', (id, direction, expected) => {
    const numbers = reorderedNumbers(['a', 'b', 'c'], id, direction);
    const text = numbers
      ? [...numbers]
          .sort((x, y) => x[1] - y[1])
          .map(([key, value]) => `${key}=${value}`)
          .join(' ')
      : null;
    expect(text).toBe(expected);
  });
});

describe('move dialog listing', () => {
  it('one line per entry, tabs and line breaks in names made blanks', () => {
    expect(folderListing([folder('1', 'a\tb'), doc('2', 'x\ny/z')])).toBe('folder\ta b\nfile\tx y/z');
  });
});
