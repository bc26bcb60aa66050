import { describe, expect, it } from 'vitest';
import type { FileEntry } from './entries';
import { libraryWrite } from './persistence';
import { applyChange, EMPTY_LIBRARY, type LibraryChange, type LibraryState } from './state';

const doc = (id: string, name: string, content = ''): FileEntry => ({
  id,
  name,
  type: 'file',
  content,
  lastModified: 1,
  isSynced: false,
});
const run = (changes: LibraryChange[], from: LibraryState = EMPTY_LIBRARY) => changes.reduce(applyChange, from);
const ALICE = { username: 'alice', token: 't' };

/** The state in a line: entries as name=content with * when synced, then the maps. */
function compact(state: LibraryState): string {
  const files = state.files.map((entry) => `${entry.name}=${entry.content}${entry.isSynced ? '*' : ''}`).join(',');
  const map = (record: Readonly<Record<string, unknown>>) =>
    Object.entries(record)
      .map(([id, value]) => (value === true ? id : `${id}:${String(value)}`))
      .join(',');
  return `[${files}] open=${state.currentFileId} unsaved=${map(state.unsaved)} base=${map(state.synced)} pending=${map(state.pending)} deletions=${map(state.deletions)} account=${state.syncAccount} user=${state.user?.username ?? '-'}`;
}

const start: LibraryChange = {
  type: 'restore',
  stored: {
    files: [doc('a', 'a', 'A'), doc('b', 'b', 'B')],
    synced: { a: 'A' },
    syncedAt: { a: 1 },
    pending: {},
    deletions: {},
    syncAccount: 'alice',
  },
};

describe('the library state', () => {
  it.each<[string, LibraryChange[], string]>([
    [
      'restored from the device',
      [start],
      '[a=A,b=B] open=null unsaved= base=a:A pending= deletions= account=alice user=-',
    ],
    [
      'typing marks unsaved; a save clears it and stores the text',
      [start, { type: 'open', id: 'a' }, { type: 'edit', id: 'a' }, { type: 'save', id: 'a', content: 'A2', at: 5 }],
      '[a=A2,b=B] open=a unsaved= base=a:A pending= deletions= account=alice user=-',
    ],
    [
      'a save, signed in or not, never moves the base',
      [
        start,
        { type: 'save', id: 'a', content: 'guest', at: 5 },
        { type: 'signIn', user: ALICE },
        { type: 'save', id: 'a', content: 'again', at: 6 },
      ],
      '[a=again,b=B] open=null unsaved= base=a:A pending= deletions= account=alice user=alice',
    ],
    [
      'the service confirming a send moves the base and clears pending',
      [start, { type: 'markPending', ids: ['b'], pending: true }, { type: 'confirmSynced', id: 'b', text: 'B', at: 7 }],
      '[a=A,b=B*] open=null unsaved= base=a:A,b:B pending= deletions= account=alice user=-',
    ],
    [
      'taking the service copy replaces text and base, and clears the marks',
      [
        start,
        { type: 'edit', id: 'a' },
        { type: 'markPending', ids: ['a'], pending: true },
        { type: 'takeServerCopy', id: 'a', content: 'S', lastModified: 9 },
      ],
      '[a=S*,b=B] open=null unsaved= base=a:S pending= deletions= account=alice user=-',
    ],
    [
      'a rename drops the base: the new name is new to the service',
      [start, { type: 'update', patches: { a: { name: 'renamed' } } }],
      '[renamed=A,b=B] open=null unsaved= base= pending= deletions= account=alice user=-',
    ],
    [
      'removing the open document forgets it everywhere',
      [start, { type: 'open', id: 'a' }, { type: 'edit', id: 'a' }, { type: 'remove', ids: ['a'] }],
      '[b=B] open=null unsaved= base= pending= deletions= account=alice user=-',
    ],
    [
      'signing in as the same account keeps what the device knows',
      [start, { type: 'markPending', ids: ['b'], pending: true }, { type: 'signIn', user: { username: 'ALICE' } }],
      '[a=A,b=B] open=null unsaved= base=a:A pending=b deletions= account=alice user=ALICE',
    ],
    [
      'signing in as another account starts from nothing known',
      [
        start,
        { type: 'markPending', ids: ['b'], pending: true },
        { type: 'queueDeletions', deletions: { x: 'X' } },
        { type: 'signIn', user: { username: 'bob' } },
      ],
      '[a=A,b=B] open=null unsaved= base= pending= deletions= account=bob user=bob',
    ],
    [
      'signing out keeps the library and its sync state',
      [start, { type: 'signIn', user: ALICE }, { type: 'signOut' }],
      '[a=A,b=B] open=null unsaved= base=a:A pending= deletions= account=alice user=-',
    ],
    [
      'deletions wait for the service',
      [start, { type: 'queueDeletions', deletions: { a: 'A', 'dir/': null } }, { type: 'dropDeletions', names: ['a'] }],
      '[a=A,b=B] open=null unsaved= base=a:A pending= deletions=dir/:null account=alice user=-',
    ],
    [
      'one pass of sync takes, agrees, removes and adds at once',
      [
        start,
        {
          type: 'reconcile',
          outcome: {
            take: [{ id: 'b', content: 'S', lastModified: 3 }],
            agreed: [{ id: 'a', text: 'A', at: 2 }],
            remove: [],
            add: [doc('c', 'c', 'C')],
          },
        },
      ],
      '[a=A*,b=S*,c=C*] open=null unsaved= base=a:A,b:S,c:C pending= deletions= account=alice user=-',
    ],
    [
      'a settled conflict sets the base to the service text it overrides',
      [
        start,
        { type: 'rebase', id: 'b', base: { text: 'server', at: 3 } },
        { type: 'rebase', id: 'a', base: undefined },
      ],
      '[a=A,b=B] open=null unsaved= base=b:server pending= deletions= account=alice user=-',
    ],
    [
      'a user signed in before the library was read keeps their sync state only if it is theirs',
      [{ type: 'signIn', user: { username: 'bob' } }, start],
      '[a=A,b=B] open=null unsaved= base= pending= deletions= account=bob user=bob',
    ],
  ])('%s', (_, changes, expected) => {
    expect(compact(run(changes))).toBe(expected);
  });

  it('a change that alters nothing answers the same value; others never touch the old one', () => {
    const state = run([start, { type: 'open', id: 'a' }]);
    expect(applyChange(state, { type: 'open', id: 'a' })).toBe(state);
    expect(applyChange(state, { type: 'save', id: 'missing', content: 'x', at: 1 })).toBe(state);
    expect(applyChange(state, { type: 'signOut' })).toBe(state);
    const saved = applyChange(state, { type: 'save', id: 'a', content: 'new', at: 2 });
    expect(state.files[0]!.content).toBe('A');
    expect(saved.files[1]).toBe(state.files[1]);
    expect(() => {
      (saved.files[0] as { content: string }).content = 'mutated';
    }).toThrow(TypeError);
  });
});

describe('what a write to the device carries', () => {
  it('only the entries and sync records that changed, and the removed ones', () => {
    const before = run([start, { type: 'markPending', ids: ['a'], pending: true }]);
    const after = run(
      [
        { type: 'save', id: 'b', content: 'B2', at: 3 },
        { type: 'remove', ids: ['a'] },
        { type: 'add', entries: [doc('c', 'c')] },
        { type: 'confirmSynced', id: 'c', text: '', at: 4 },
      ],
      before,
    );
    const write = libraryWrite(before, after);
    expect(write.putEntries.map((entry) => `${entry.id}=${entry.content}`)).toEqual(['b=B2', 'c=']);
    expect(write.deleteEntries).toEqual(['a']);
    expect(write.putSync).toEqual([{ id: 'c', base: '', baseModified: 4 }]);
    expect(write.deleteSync).toEqual(['a']);
    expect(write.syncAccount).toBeUndefined();
    expect(libraryWrite(after, after)).toEqual({ putEntries: [], deleteEntries: [], putSync: [], deleteSync: [] });
  });
});
