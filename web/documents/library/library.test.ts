import { describe, expect, it } from 'vitest';
import type { FileEntry } from '../../globals';
import { chooseStartDocument, normaliseStoredEntries, ORDERS_FILE_NAME } from './entries';
import { createEntryId, createExternalLocalId, createWelcomeId } from './ids';
import { isLongText } from './longFile';
import { applyOrdersTo, parseOrders, writeOrders } from './orders';
import { welcomeDocument } from './welcome';

const doc = (id: string, name: string, extra: Partial<FileEntry> = {}): FileEntry => ({ id, name, type: 'file', content: '', ...extra });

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
  it('an entry without a type is a document; folders stay folders', () => {
    const entries = normaliseStoredEntries([{ id: '1', name: 'a' }, { id: '2', name: 'b', type: 'folder' }, null, 'junk'], false);
    expect(entries.map((entry) => `${entry.name}:${entry.type}`)).toEqual(['a:file', 'b:folder']);
  });
  it('documents from disk never look synced and get a mode by runtime', () => {
    const stored = [{ id: 'local-1', name: 'r.md', type: 'file', isExternalLocal: true, isSynced: true }];
    expect(normaliseStoredEntries(stored, true)[0]).toMatchObject({ isSynced: false, localFileMode: 'electron' });
    expect(normaliseStoredEntries(stored, false)[0]).toMatchObject({ isSynced: false, localFileMode: 'browser-file' });
    const withMode = [{ ...stored[0], localFileMode: 'browser-fsa' }];
    expect(normaliseStoredEntries(withMode, true)[0]!.localFileMode).toBe('browser-fsa');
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
    expect(welcomeDocument(false, 5)).toMatchObject({ name: '未命名文档', content: '# 欢迎使用 Quillory\n\n这是一个新的文档。\n\n开始编写吧！' });
  });
});

describe('order file', () => {
  it('parses numbers by path and rejects what is not an object', () => {
    expect(parseOrders('{"docs/plan":10,"x":"no"}')).toEqual({ 'docs/plan': 10 });
    expect(parseOrders('{broken')).toBeNull();
    expect(parseOrders('[1]')).toBeNull();
  });
  it('gives named entries their number and reports a damaged file', () => {
    const entries = [doc('a', 'a'), doc('o', ORDERS_FILE_NAME, { content: '{"a":20,"virtual/dir":10}' })];
    expect(applyOrdersTo(entries)).toEqual({ a: 20, 'virtual/dir': 10 });
    expect(entries[0]!.order).toBe(20);
    expect(applyOrdersTo([doc('o', ORDERS_FILE_NAME, { content: 'nope' })])).toBeNull();
    expect(applyOrdersTo([doc('a', 'a')])).toEqual({});
  });
  it('is created on the first write, unsynced, with the merged map', () => {
    const entries = [doc('a', 'a')];
    const { orders, file } = writeOrders(entries, { a: 0 }, { b: 10 }, () => 'new', 7);
    expect(orders).toEqual({ a: 0, b: 10 });
    expect(entries).toContain(file);
    expect(file).toMatchObject({ id: 'new', name: ORDERS_FILE_NAME, type: 'file', content: '{"a":0,"b":10}', isSynced: false, lastModified: 7 });
    writeOrders(entries, orders, { a: 30 }, () => 'other', 8);
    expect(entries.filter((entry) => entry.name === ORDERS_FILE_NAME)).toHaveLength(1);
    expect(file.content).toBe('{"a":30,"b":10}');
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
