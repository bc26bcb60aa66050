import { describe, expect, it } from 'vitest';
import type { FileEntry } from '../library/entries';
import { closingResolution, defaultResolution, settleConflicts, settleMerge, type ResolvedConflict } from './choices';
import { decideDocument, documentsToSend, planSync, type DocumentFacts, type LibraryFacts } from './decisions';
import { lineHighlights, relativeScrollTop } from './mergeHighlight';
import { decodeFileList } from '../api/endpoints';
import { normaliseServerRecords, serverForm, type ServerEntry } from './serverRecords';

const NOW = 1_700_000_000_000;
const doc = (id: string, name: string, extra: Partial<FileEntry> = {}): FileEntry => ({
  id,
  name,
  type: 'file',
  content: '',
  ...extra,
});
const remote = (name: string, content: string, extra: Partial<ServerEntry> = {}): ServerEntry => ({
  name,
  type: 'file',
  content,
  lastModified: 5,
  ...extra,
});
const compact = (entries: { name: string; type: string; content?: string }[]) =>
  entries.map((e) => `${e.name}:${e.type}:${e.content ?? ''}`).join(' ');

describe('server records', () => {
  it('folders by trailing slash or marker, leading slash dropped, parent paths become folders', () => {
    const records = decodeFileList(
      {
        files: [
          { name: '/notes/a.md', content: 'A', last_modified: 7 },
          { name: 'drafts/', content: '' },
          { name: 'box', content: '{"meta":"folder"}' },
          { name: 'old', content: '{"type":"folder"}', lastModified: 9 },
          { name: 'notes', content: 'stale text' },
          { name: '', content: 'nameless' },
        ],
      },
      '/files',
    );
    const entries = normaliseServerRecords(records, NOW);
    expect(compact(entries)).toBe('notes/a.md:file:A drafts:folder: box:folder: old:folder: notes:folder:');
    expect(entries.map((entry) => entry.lastModified)).toEqual([7, NOW, NOW, 9, NOW]);
    expect(compact(normaliseServerRecords(records, NOW, false))).toContain('notes:file:stale text');
  });
  it('a folder is sent as its path with "/" and the marker', () => {
    expect(serverForm({ name: 'a/b', type: 'folder' }, 'ignored')).toEqual({
      filename: 'a/b/',
      content: '{"meta":"folder"}',
    });
    expect(serverForm({ name: 'a/c', type: 'file' }, 'text')).toEqual({ filename: 'a/c', content: 'text' });
  });
});

describe("one document: what the local text, the service's and the base decide", () => {
  it.each<[string, DocumentFacts, string]>([
    ['both hold the same text', { local: 'a', remote: 'a', base: 'old', wasSynced: true }, 'agreed'],
    ['only this device changed it', { local: 'mine', remote: 'base', base: 'base', wasSynced: true }, 'send'],
    ['only the service changed it', { local: 'base', remote: 'theirs', base: 'base', wasSynced: true }, 'take'],
    ['both changed it', { local: 'mine', remote: 'theirs', base: 'base', wasSynced: true }, 'contentConflict'],
    [
      'no base and different texts: nobody can tell who changed it',
      { local: 'mine', remote: 'theirs', base: undefined, wasSynced: true },
      'contentConflict',
    ],
    ['new here, never on the service', { local: 'new', remote: null, base: undefined, wasSynced: false }, 'send'],
    [
      'deleted elsewhere, unchanged here',
      { local: 'base', remote: null, base: 'base', wasSynced: true },
      'deletedElsewhere',
    ],
    [
      'deleted elsewhere after this device changed it',
      { local: 'mine', remote: null, base: 'base', wasSynced: true },
      'deleteConflict',
    ],
    [
      'gone from the service, no base, once synced (earlier versions)',
      { local: 'x', remote: null, base: undefined, wasSynced: true },
      'deleteConflict',
    ],
    ['an empty base is a base', { local: '', remote: null, base: '', wasSynced: true }, 'deletedElsewhere'],
  ])('%s', (_, facts, verdict) => {
    expect(decideDocument(facts)).toBe(verdict);
  });
});

describe('a pass over the library', () => {
  const facts = (
    files: FileEntry[],
    synced: Record<string, string>,
    extra: Partial<LibraryFacts> = {},
  ): LibraryFacts => ({
    files,
    synced,
    textOf: (entry) => entry.content ?? '',
    editShares: new Set(),
    now: NOW,
    ...extra,
  });
  it('takes, sends, removes, adds and raises conflicts; documents from disk never take part', () => {
    const files = [
      doc('same', 'same', { content: 'x' }),
      doc('took', 'took', { content: 'base' }),
      doc('sent', 'sent', { content: 'mine' }),
      doc('both', 'both', { content: 'mine', lastModified: 3 }),
      doc('gone', 'gone', { content: 'base' }),
      doc('kept', 'kept', { content: 'mine' }),
      doc('new', 'new', { content: 'fresh' }),
      doc('disk', 'took', { content: 'on disk', isExternalLocal: true }),
    ];
    const synced = { same: 'x', took: 'base', sent: 'base', both: 'base', gone: 'base', kept: 'base' };
    const server = [
      remote('same', 'x'),
      remote('took', 'theirs'),
      remote('sent', 'base'),
      remote('both', 'theirs'),
      remote('elsewhere', 'made there'),
      remote('dir', '', { type: 'folder' }),
    ];
    const plan = planSync(facts(files, synced), server);
    expect(plan.agreed).toEqual([{ id: 'same', text: 'x', at: 5 }]);
    expect(plan.take.map((item) => `${item.id}<-${item.remote.content}`)).toEqual(['took<-theirs']);
    expect(plan.send).toEqual(['sent', 'new']);
    expect(plan.remove).toEqual(['gone']);
    expect(plan.add.map((record) => record.name)).toEqual(['elsewhere', 'dir']);
    expect(plan.conflicts).toEqual([
      {
        type: 'content',
        filename: 'both',
        localContent: 'mine',
        localModified: 3,
        serverContent: 'theirs',
        serverModified: 5,
        base: 'base',
      },
      { type: 'delete', filename: 'kept', localContent: 'mine', localModified: NOW, changedHere: true },
    ]);
  });
  it("a document shared for editing takes the service's text without a question", () => {
    const plan = planSync(
      facts([doc('s', 'shared', { content: 'mine' })], { s: 'base' }, { editShares: new Set(['shared']) }),
      [remote('shared', 'theirs')],
    );
    expect(plan.take.map((item) => item.id)).toEqual(['s']);
    expect(plan.conflicts).toEqual([]);
  });
  it('the live text of the open document decides, not the stored one', () => {
    const plan = planSync(facts([doc('o', 'open', { content: 'base' })], { o: 'base' }, { textOf: () => 'typed' }), [
      remote('open', 'theirs'),
    ]);
    expect(plan.conflicts.map((conflict) => conflict.type)).toEqual(['content']);
  });
  it('a folder the service dropped goes unless a kept document lies below it', () => {
    const files = [
      { id: 'f1', name: 'empty', type: 'folder' as const, content: '' },
      { id: 'f2', name: 'used', type: 'folder' as const, content: '' },
      doc('d', 'used/note', { content: 'mine' }),
      { id: 'f3', name: 'new-here', type: 'folder' as const, content: '' },
    ];
    const plan = planSync(facts(files, { f1: '', f2: '', d: 'base' }), [remote('used/note', 'base')]);
    expect(plan.remove).toEqual(['f1']);
    expect(plan.send).toEqual(['d', 'f2', 'f3']);
  });
  it('a background pass sends documents changed, pending or never sent', () => {
    const files = [
      doc('a', 'a', { content: 'x' }),
      doc('b', 'b', { content: 'changed' }),
      doc('c', 'c', { content: 'x' }),
      doc('d', 'd'),
      doc('e', 'e', { isExternalLocal: true }),
    ];
    const sent = documentsToSend(files, { a: 'x', b: 'x', c: 'x' }, { c: true }, (entry) => entry.content ?? '');
    expect(sent.map((entry) => entry.id)).toEqual(['b', 'c', 'd']);
  });
});

describe('settling conflicts', () => {
  const block = (local: string, remote: string) => ['<<<<<<< LOCAL', local, '=======', remote, '>>>>>>> REMOTE'];
  const merged = ['intro', ...block('a mine', 'a theirs'), 'middle', ...block('b mine', 'b theirs'), 'end'].join('\n');
  const conflicts = [
    { line: 2, local: 'a mine', remote: 'a theirs' },
    { line: 4, local: 'b mine', remote: 'b theirs' },
  ];
  it.each([
    [['local', 'remote'], 'intro|a mine|middle|b theirs|end'],
    [['both', 'both'], 'intro|a mine|a theirs|middle|b mine|b theirs|end'],
    [[], 'intro|a mine|a theirs|middle|b mine|b theirs|end'],
    [['remote', 'local'], 'intro|a theirs|middle|b mine|end'],
  ] as const)('choices %j give %s, never a conflict marker', (choices, expected) => {
    expect(settleMerge(merged, conflicts, choices).split('\n').join('|')).toBe(expected);
  });
  it("marker-like lines of the user's own text stay as they are", () => {
    const text = ['=======', ...block('>>>>>>> REMOTE', 'x'), '<<<<<<< LOCAL'].join('\n');
    expect(settleMerge(text, [{ line: 2, local: '>>>>>>> REMOTE', remote: 'x' }], ['both'])).toBe(
      '=======\n>>>>>>> REMOTE\nx\n<<<<<<< LOCAL',
    );
  });
  it('a merged text whose blocks are not where the engine said is refused', () => {
    expect(() => settleMerge('a\nb', conflicts, [])).toThrow('merge conflict 1 is not where the engine reported it');
  });
  it('default and closing choices keep what would otherwise be lost', () => {
    const content = {
      type: 'content' as const,
      filename: 'd',
      localContent: 'l',
      localModified: 1,
      serverContent: 's',
      serverModified: 2,
      base: 'b',
    };
    const changed = { type: 'delete' as const, filename: 'd', localContent: 'l', localModified: 1, changedHere: true };
    expect([
      defaultResolution(content, 'd'),
      defaultResolution(content, 'other'),
      defaultResolution(changed, 'd'),
      defaultResolution({ ...changed, changedHere: false }, 'd'),
    ]).toEqual(['local', 'server', 'upload', 'delete']);
    expect([closingResolution(content), closingResolution(changed)]).toEqual(['server', 'upload']);
  });
  it('each choice becomes library changes, sends and the versions that keep the set-aside text', () => {
    const files = [
      doc('1', 'keep-mine'),
      doc('2', 'take-theirs'),
      doc('3', 'merged'),
      doc('4', 'reupload'),
      doc('5', 'drop'),
    ];
    const content = (filename: string) => ({
      type: 'content' as const,
      filename,
      localContent: `${filename} local`,
      localModified: 1,
      serverContent: `${filename} server`,
      serverModified: 9,
      base: 'b',
    });
    const removed = (filename: string) => ({
      type: 'delete' as const,
      filename,
      localContent: `${filename} local`,
      localModified: 1,
      changedHere: true,
    });
    const resolved: ResolvedConflict[] = [
      { ...content('keep-mine'), resolution: 'local' },
      { ...content('take-theirs'), resolution: 'server' },
      { ...content('merged'), resolution: 'merge', mergedText: 'both' },
      { ...removed('reupload'), resolution: 'upload' },
      { ...removed('drop'), resolution: 'delete' },
    ];
    const settled = settleConflicts(resolved, files);
    expect(settled.replace).toEqual([
      { id: '1', content: 'keep-mine local', base: { text: 'keep-mine server', at: 9 } },
      { id: '3', content: 'both', base: { text: 'merged server', at: 9 } },
      { id: '4', content: 'reupload local', base: undefined },
    ]);
    expect(settled.take).toEqual([{ id: '2', content: 'take-theirs server', lastModified: 9 }]);
    expect(settled.remove).toEqual(['5']);
    expect(settled.send).toEqual(['1', '3', '4']);
    expect(settled.keepAsVersion.map((version) => version.content)).toEqual([
      'keep-mine server',
      'take-theirs local',
      'merged server',
      'drop local',
    ]);
    expect(() => settleConflicts([{ ...content('merged'), resolution: 'merge' }], files)).toThrow(
      'no merged text for merged',
    );
  });
});

describe('merge preview', () => {
  const conflicts = [
    { line: 2, local: ' mine ', remote: 'theirs' },
    { line: 3, local: '', remote: 'theirs' },
  ];
  it('highlights lines containing the conflict values per pane', () => {
    expect(lineHighlights('a\nmine here\ntheirs', 'local', conflicts)).toEqual([
      '',
      'merge-preview-line-hl merge-preview-line-hl-local',
      '',
    ]);
    expect(lineHighlights('theirs\nmine', 'server', conflicts)).toEqual([
      'merge-preview-line-hl merge-preview-line-hl-remote',
      '',
    ]);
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
