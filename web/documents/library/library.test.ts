import { describe, expect, it } from 'vitest';
import { chooseStartDocument, normaliseStoredEntries, ORDERS_FILE_NAME, type FileEntry } from './entries';
import { createEntryId, createExternalLocalId, createWelcomeId } from './ids';
import { readLegacyLibrary } from './legacyLibrary';
import { isLongText } from './longFile';
import { ordersFileChange, parseOrders } from './orders';
import { welcomeDocument } from './welcome';

const doc = (id: string, name: string, extra: Partial<FileEntry> = {}): FileEntry => ({
  id,
  name,
  type: 'file',
  content: '',
  ...extra,
});

describe('id forms', () => {
  it('entries made here: milliseconds and nine base-36 characters', () => {
    expect(createEntryId(1700000000000, () => 0.999)).toBe('1700000000000zzzzzzzzz');
    expect(createEntryId()).toMatch(/^\d{13}[0-9a-z]{9}$/);
  });
  it('the welcome document is the time alone; documents from disk carry "local-"', () => {
    expect(createWelcomeId(1700000000000)).toBe('1700000000000');
    expect(createExternalLocalId(1700000000000, () => 0)).toBe('local-1700000000000-000000');
    expect(createExternalLocalId()).toMatch(/^local-\d{13}-[0-9a-z]{6}$/);
  });
});

describe('stored entries', () => {
  it('an entry without a type is a document; records that cannot be entries are set apart', () => {
    const { entries, unreadable } = normaliseStoredEntries(
      [{ id: '1', name: 'a' }, { id: '2', name: 'b', type: 'folder' }, null, 'junk', { name: 'no id' }],
      false,
    );
    expect(entries.map((entry) => `${entry.name}:${entry.type}:${entry.content}`)).toEqual(['a:file:', 'b:folder:']);
    expect(unreadable).toEqual([null, 'junk', { name: 'no id' }]);
  });
  it('documents from disk never look synced and get a mode by runtime', () => {
    const stored = [{ id: 'local-1', name: 'r.md', type: 'file', isExternalLocal: true, isSynced: true }];
    expect(normaliseStoredEntries(stored, true).entries[0]).toMatchObject({
      isSynced: false,
      localFileMode: 'electron',
    });
    expect(normaliseStoredEntries(stored, false).entries[0]).toMatchObject({
      isSynced: false,
      localFileMode: 'browser-file',
    });
    const withMode = [{ ...stored[0], localFileMode: 'browser-fsa' }];
    expect(normaliseStoredEntries(withMode, true).entries[0]!.localFileMode).toBe('browser-fsa');
  });
});

describe('the library an earlier version kept in local storage', () => {
  it('is read as that version read it, with the pending marks of its documents', () => {
    const text = JSON.stringify([
      { id: '1', name: 'a', content: 'A' },
      { id: 'local-1', name: 'r.md', isExternalLocal: true, isSynced: true },
      { id: '2', name: 'd', type: 'folder' },
      7,
    ]);
    const legacy = readLegacyLibrary(text, JSON.stringify({ 1: true, gone: true, 2: false }), false);
    expect(legacy).toEqual({
      kind: 'library',
      entries: [
        { id: '1', name: 'a', type: 'file', content: 'A' },
        {
          id: 'local-1',
          name: 'r.md',
          type: 'file',
          content: '',
          isExternalLocal: true,
          isSynced: false,
          localFileMode: 'browser-file',
        },
        { id: '2', name: 'd', type: 'folder', content: '' },
      ],
      unreadable: [7],
      pending: { 1: true },
    });
  });
  it.each([
    ['nothing stored', null, { kind: 'none' }],
    ['text that is not JSON', '{broken', { kind: 'damaged', text: '{broken' }],
    ['JSON that is not a list', '{"a":1}', { kind: 'damaged', text: '{"a":1}' }],
  ])('%s', (_, text, expected) => {
    expect(readLegacyLibrary(text, '{not json', false)).toEqual(expected);
  });
  it('a repeated id gets a new one, so no record overwrites another', () => {
    const legacy = readLegacyLibrary(
      JSON.stringify([
        { id: 'x', name: 'a' },
        { id: 'x', name: 'b' },
      ]),
      null,
      false,
    );
    if (legacy.kind !== 'library') throw new Error(legacy.kind);
    expect(legacy.entries.map((entry) => entry.name)).toEqual(['a', 'b']);
    expect(new Set(legacy.entries.map((entry) => entry.id)).size).toBe(2);
  });
});

describe('start document', () => {
  const orders = doc('o', ORDERS_FILE_NAME, { content: '{}' });
  const folder: FileEntry = { id: 'f', name: 'docs', type: 'folder', content: '' };
  const library = [orders, folder, doc('a', 'a'), doc('b', 'docs/b')];
  it.each([
    ['lastEdited', 'b', 'b'],
    ['lastEdited', 'gone', 'a'],
    ['lastEdited', 'o', 'a'],
    ['lastEdited', 'f', 'a'],
    ['lastEdited', null, 'a'],
    [undefined, 'b', 'b'],
    ['firstFile', 'b', 'a'],
    ['fileList', 'b', null],
  ])('%s with last opened %s opens %s', (opening, last, expected) => {
    expect(chooseStartDocument(library, opening, last)?.id ?? null).toBe(expected);
  });
  it('a library of only the order file opens nothing', () => {
    expect(chooseStartDocument([orders], 'firstFile', null)).toBeNull();
  });
});

describe('welcome document', () => {
  it('three paragraphs in either language', () => {
    expect(welcomeDocument(true, 5)).toEqual({
      id: '5',
      name: 'Untitled',
      type: 'file',
      content: '# Welcome to Quillory\n\nThis is a new document. \n\nStart writing!',
      lastModified: 5,
      isSynced: false,
    });
    expect(welcomeDocument(false, 5)).toMatchObject({
      name: '未命名文档',
      content: '# 欢迎使用 Quillory\n\n这是一个新的文档。\n\n开始编写吧！',
    });
  });
});

describe('order file', () => {
  it('parses numbers by path and rejects what is not an object', () => {
    expect(parseOrders('{"docs/plan":10,"x":"no"}')).toEqual({ 'docs/plan': 10 });
    expect(parseOrders('{broken')).toBeNull();
    expect(parseOrders('[1]')).toBeNull();
  });
  it('is created by the first write, unsynced, with the merged map; later writes update it', () => {
    expect(ordersFileChange([doc('a', 'a')], { a: 0 }, { b: 10 }, () => 'new', 7)).toEqual({
      id: 'new',
      change: {
        type: 'add',
        entries: [
          {
            id: 'new',
            name: ORDERS_FILE_NAME,
            type: 'file',
            content: '{"a":0,"b":10}',
            lastModified: 7,
            isSynced: false,
          },
        ],
      },
    });
    expect(ordersFileChange([doc('o', ORDERS_FILE_NAME)], { a: 0, b: 10 }, { a: 30 }, () => 'other', 8)).toEqual({
      id: 'o',
      change: { type: 'update', patches: { o: { content: '{"a":30,"b":10}', lastModified: 8, isSynced: false } } },
    });
  });
});

describe('long texts', () => {
  it.each([
    ['', false],
    ['x'.repeat(219999), false],
    ['x'.repeat(220000), true],
    ['\n'.repeat(5998), false],
    ['\n'.repeat(5999), true],
  ])('%#', (text, expected) => expect(isLongText(text)).toBe(expected));
});
