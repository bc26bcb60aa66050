import { describe, expect, it } from 'vitest';
import type { FileEntry } from '../../globals';
import { detectSyncConflicts, withOpenDocumentConflict } from './conflicts';
import { foldedPairs, renderDiffRows, type DiffOp } from './diffRows';
import { lineHighlights, relativeScrollTop } from './mergeHighlight';
import { mergeServerAndLocalFiles } from './mergeLists';
import { normaliseServerRecords, serverForm, type ServerEntry } from './serverRecords';
import { documentsToSend, looksLikeTokenFailure, updatesToPull, type SyncState } from './syncPlan';

const NOW = 1_700_000_000_000;
const doc = (id: string, name: string, extra: Partial<FileEntry> = {}): FileEntry => ({ id, name, type: 'file', content: '', ...extra });
const remote = (name: string, content: string, extra: Partial<ServerEntry> = {}): ServerEntry => ({ name, type: 'file', content, lastModified: 5, ...extra });
const compact = (entries: { name: string; type: string; content?: string }[]) => entries.map((e) => `${e.name}:${e.type}:${e.content ?? ''}`).join(' ');

describe('server records', () => {
  it('folders by trailing slash or marker, leading slash dropped, parent paths become folders', () => {
    const records = [
      { name: '/notes/a.md', content: 'A', last_modified: 7 },
      { name: 'drafts/', content: '' },
      { name: 'box', content: '{"meta":"folder"}' },
      { name: 'old', content: '{"type":"folder"}', lastModified: 9 },
      { name: 'notes', content: 'stale text' },
      { name: '', content: 'nameless' },
      'not a record',
    ];
    const entries = normaliseServerRecords(records, NOW);
    expect(compact(entries)).toBe('notes/a.md:file:A drafts:folder: box:folder: old:folder: notes:folder:');
    expect(entries.map((entry) => entry.lastModified)).toEqual([7, NOW, NOW, 9, NOW]);
    expect(compact(normaliseServerRecords(records, NOW, false))).toContain('notes:file:stale text');
    expect(normaliseServerRecords({ files: [] }, NOW)).toEqual([]);
  });
  it('a folder is sent as its path with "/" and the marker', () => {
    expect(serverForm({ name: 'a/b', type: 'folder' }, 'ignored')).toEqual({ filename: 'a/b/', content: '{"meta":"folder"}' });
    expect(serverForm({ name: 'a/c', type: 'file' }, 'text')).toEqual({ filename: 'a/c', content: 'text' });
  });
});

describe('conflict detection', () => {
  const context = { pending: { p: true }, editShares: new Set(['shared']), now: NOW };
  it('content and deletion conflicts; pending, external, unsynced and equal entries are left alone', () => {
    const local = [
      doc('1', 'same', { content: 'x', isSynced: true }),
      doc('2', 'changed', { content: 'mine', isSynced: true, lastModified: 3 }),
      doc('3', 'gone', { content: 'kept', isSynced: true }),
      doc('4', 'never', { content: 'new', isSynced: false }),
      doc('p', 'changed-pending', { content: 'mine' }),
      doc('e', 'changed', { content: 'disk', isExternalLocal: true }),
    ];
    const server = [remote('same', 'x'), remote('changed', 'theirs'), remote('changed-pending', 'theirs')];
    expect(detectSyncConflicts(local, server, context)).toEqual([
      { type: 'content', filename: 'changed', localContent: 'mine', localModified: 3, serverContent: 'theirs', serverModified: 5 },
      { type: 'delete', filename: 'gone', localContent: 'kept', localModified: NOW },
    ]);
  });
  it('a document shared for editing silently takes the server copy', () => {
    const local = [doc('s', 'shared', { content: 'old', isSynced: false })];
    expect(detectSyncConflicts(local, [remote('shared', 'new', { lastModified: 8 })], context)).toEqual([]);
    expect(local[0]).toMatchObject({ content: 'new', lastModified: 8, isSynced: true });
  });
  it('the open document is added when the texts differ, once', () => {
    const local = [doc('p', 'open', { content: 'mine' })];
    const server = [remote('open', 'theirs')];
    const added = withOpenDocumentConflict([], local, server, 'open', NOW);
    expect(added.map((c) => `${c.type}:${c.filename}`)).toEqual(['content:open']);
    expect(withOpenDocumentConflict(added, local, server, 'open', NOW)).toHaveLength(1);
    expect(withOpenDocumentConflict([], local, [remote('open', 'mine')], 'open', NOW)).toEqual([]);
    expect(withOpenDocumentConflict([], local, server, undefined, NOW)).toEqual([]);
  });
});

describe('list merge', () => {
  it('server records, pending documents keeping id and text, local-only and external entries', () => {
    let counter = 0;
    const local = [
      doc('pend', 'a', { content: 'local a', lastModified: 2 }),
      doc('old', 'b', { content: 'old b', isSynced: true }),
      doc('only', 'c', { content: 'local c', isSynced: true }),
      doc('ext', 'a', { content: 'disk', isExternalLocal: true }),
    ];
    const merged = mergeServerAndLocalFiles(local, [remote('a', 'server a'), remote('b', 'server b'), remote('dir', '', { type: 'folder' })], {
      pending: { pend: true },
      newId: () => `new${++counter}`,
      now: NOW,
    });
    expect(merged.files.map((e) => `${e.id}:${e.name}:${e.content}:${e.isSynced}`)).toEqual([
      'pend:a:local a:false',
      'new1:b:server b:true',
      'new2:dir::true',
      'only:c:local c:false',
      'ext:a:disk:false',
    ]);
    expect(merged.lastSynced).toEqual({ pend: 'server a', new1: 'server b', new2: '', ext: 'disk', only: 'local c' });
  });
});

describe('background sync plan', () => {
  const state = (extra: Partial<SyncState> = {}): SyncState => ({
    pending: {},
    lastSynced: { a: 'base', b: 'base', c: 'base', d: 'base' },
    unsaved: {},
    currentText: (entry) => entry.content ?? '',
    ...extra,
  });
  const files = [
    doc('a', 'a', { content: 'base', isSynced: true }),
    doc('b', 'b', { content: 'edited', isSynced: true }),
    doc('c', 'c', { content: 'base', isSynced: false }),
    doc('d', 'd', { content: 'base', isSynced: true }),
    doc('f', 'f', { type: 'folder', isSynced: false }),
    doc('x', 'x', { content: 'disk', isExternalLocal: true }),
  ];
  it('sends pending, unsynced and changed documents only', () => {
    expect(documentsToSend(files, state({ pending: { d: true } })).map((e) => e.id)).toEqual(['b', 'c', 'd']);
  });
  it('pulls only untouched synced documents whose server copy changed', () => {
    const server = [remote('a', 'theirs'), remote('b', 'theirs'), remote('c', 'theirs'), remote('d', 'base'), remote('x', 'theirs')];
    expect(updatesToPull(files, server, state()).map((u) => `${u.entry.id}<-${u.remote.content}`)).toEqual(['a<-theirs']);
    expect(updatesToPull(files, server, state({ unsaved: { a: true } }))).toEqual([]);
    expect(updatesToPull(files, server, state({ pending: { a: true } }))).toEqual([]);
  });
  it.each([
    ['Token验证失败', true],
    ['Session expired', true],
    [new Error('会话已过期'), true],
    [{ code: 401, message: 'Token is invalid' }, true],
    [new Error('Failed to fetch'), false],
    [{ code: 500, message: 'disk full' }, false],
  ])('token failure %#', (failure, expected) => {
    expect(looksLikeTokenFailure(failure, () => false)).toBe(expected);
  });
});

describe('diff rows', () => {
  const texts = { folded: (n: number) => `[Folded ${n}]`, noDifferences: 'No differences' };
  const ops: DiffOp[] = [
    { type: 'same', left: 'a', right: 'a' },
    { type: 'same', left: '<b>', right: '<b>' },
    { type: 'removed', left: 'old', right: '' },
    { type: 'added', left: '', right: 'new & "q"' },
    { type: 'same', left: 'z', right: 'z' },
  ];
  it('folds identical runs, numbers both sides and escapes every text', () => {
    const html = renderDiffRows(ops, true, texts);
    const rows = html.split('</tr>').filter(Boolean);
    expect(rows.map((row) => /class="([^"]+)"/.exec(row)![1])).toEqual(['diff-line diff-collapsed', 'diff-line diff-removed', 'diff-line diff-added', 'diff-line diff-collapsed']);
    expect(rows[0]).toContain('data-collapse-id="diff-collapse-1"');
    expect(rows[3]).toContain('data-collapse-id="diff-collapse-2"');
    expect(rows[1]).toContain('<td class="diff-line-num">3</td><td class="diff-line-content"><pre>old</pre></td><td class="diff-line-num">-</td><td class="diff-line-content diff-empty">');
    expect(rows[2]).toContain('<td class="diff-line-num">3</td><td class="diff-line-content"><pre>new &amp; &quot;q&quot;</pre>');
    const segment = /data-collapsed-segment="([^"]+)"/.exec(rows[0])![1];
    expect(foldedPairs(segment)).toEqual([
      { leftLineNo: 1, rightLineNo: 1, left: 'a', right: 'a' },
      { leftLineNo: 2, rightLineNo: 2, left: '<b>', right: '<b>' },
    ]);
    expect(html).not.toContain('<b>');
  });
  it('without folding shows same rows; no change reads "No differences"; bad data throws', () => {
    expect(renderDiffRows(ops, false, texts)).toContain('<tr class="diff-line diff-same"><td class="diff-line-num">2</td><td class="diff-line-content"><pre>&lt;b&gt;</pre>');
    expect(renderDiffRows([ops[0]], true, texts)).toBe('<tr class="diff-line diff-collapsed"><td colspan="4">No differences</td></tr>');
    expect(() => renderDiffRows(null, true, texts)).toThrow('WASM diff returned invalid data');
    expect(foldedPairs('%E0%A4%A')).toEqual([]);
  });
});

describe('merge preview', () => {
  const conflicts = [{ line: 2, local: ' mine ', remote: 'theirs' }, { line: 3, local: '', remote: 'theirs' }];
  it('highlights lines containing the conflict values per pane', () => {
    expect(lineHighlights('a\nmine here\ntheirs', 'local', conflicts)).toEqual(['', 'merge-preview-line-hl merge-preview-line-hl-local', '']);
    expect(lineHighlights('theirs\nmine', 'server', conflicts)).toEqual(['merge-preview-line-hl merge-preview-line-hl-remote', '']);
    expect(lineHighlights('mine|theirs\nmine\ntheirs', 'merged', conflicts)).toEqual([
      'merge-preview-line-hl merge-preview-line-hl-both',
      'merge-preview-line-hl merge-preview-line-hl-local',
      'merge-preview-line-hl merge-preview-line-hl-remote',
    ]);
  });
  it.each([
    [1, 10, 1000, 100, 0],
    [10, 10, 1000, 100, 900],
    [5, 9, 900, 100, 400],
    [50, 9, 900, 100, 800],
    [3, 1, 500, 100, 0],
    [3, 5, 50, 100, 0],
  ])('line %i of %i lines scrolls to the same relative height', (line, count, scrollHeight, clientHeight, top) => {
    expect(relativeScrollTop(line, count, scrollHeight, clientHeight)).toBe(top);
  });
});
