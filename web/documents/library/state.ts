// The library as one value: the documents and folders, the open document, the per-document sync
// state and the signed-in user. It changes only through `applyChange`, which answers a new value
// and shares every untouched part with the old one; the store (store.ts) holds the current value
// and tells its subscribers, and persisting is one of them.

import type { CurrentUser } from '../api/userRecord';
import type { FileEntry } from './entries';

export interface LibraryState {
  readonly files: readonly FileEntry[];
  readonly currentFileId: string | null;
  /** id → true from the first edit until the next local save. */
  readonly unsaved: Readonly<Record<string, true>>;
  /**
   * id → the text this device and the service last agreed on: set when the service confirmed a
   * save or its copy was taken, and by nothing else. It is the base of every three-way decision.
   */
  readonly synced: Readonly<Record<string, string>>;
  /**
   * id → the service's `last_modified` of that agreed copy. A send names it, and the service
   * refuses to overwrite a copy changed since (another device's save), so no text is lost to a
   * race between two devices.
   */
  readonly syncedAt: Readonly<Record<string, number>>;
  /** id → true from a signed-in save until the service confirms it. */
  readonly pending: Readonly<Record<string, true>>;
  /**
   * Names deleted here that the service has not confirmed deleting yet (a folder's marker ends in
   * "/"), each with the text the device last agreed on for it (null when unknown). Kept until
   * the service answers, so a deletion made offline is not undone by the next load.
   */
  readonly deletions: Readonly<Record<string, string | null>>;
  /** Whose service the `synced`, `pending` and `deletions` maps describe; null before any sign-in. */
  readonly syncAccount: string | null;
  readonly user: CurrentUser | null;
}

export const EMPTY_LIBRARY: LibraryState = Object.freeze({
  files: Object.freeze([]),
  currentFileId: null,
  unsaved: Object.freeze({}),
  synced: Object.freeze({}),
  syncedAt: Object.freeze({}),
  pending: Object.freeze({}),
  deletions: Object.freeze({}),
  syncAccount: null,
  user: null,
});

/** What the device kept of the library: read at start-up. */
export interface StoredLibrary {
  files: readonly FileEntry[];
  synced: Readonly<Record<string, string>>;
  syncedAt: Readonly<Record<string, number>>;
  pending: Readonly<Record<string, true>>;
  deletions: Readonly<Record<string, string | null>>;
  syncAccount: string | null;
}

export type EntryPatch = Partial<Omit<FileEntry, 'id'>>;

export interface Reconciliation {
  take: readonly { id: string; content: string; lastModified: number }[];
  /** Texts both sides hold, with the time the service gives its copy. */
  agreed: readonly { id: string; text: string; at: number }[];
  remove: readonly string[];
  add: readonly FileEntry[];
}

export type LibraryChange =
  /** The library the device kept, at start-up. */
  | { type: 'restore'; stored: StoredLibrary }
  | { type: 'open'; id: string | null }
  /** The user typed into document `id`. */
  | { type: 'edit'; id: string }
  /** A local save of document `id`'s text. */
  | { type: 'save'; id: string; content: string; at: number }
  /** Entries made here (new documents and folders, imports, the order file). */
  | { type: 'add'; entries: readonly FileEntry[] }
  /** Field changes of existing entries: renames, moves, manual order, restored versions. */
  | { type: 'update'; patches: Readonly<Record<string, EntryPatch>> }
  | { type: 'remove'; ids: readonly string[] }
  | { type: 'markPending'; ids: readonly string[]; pending: boolean }
  /** The service now holds `text` for document `id` (a folder: its marker), as its copy of time `at`. */
  | { type: 'confirmSynced'; id: string; text: string; at: number }
  /** The service's copy of document `id` replaces the device's. */
  | { type: 'takeServerCopy'; id: string; content: string; lastModified: number }
  /** A failed write: the documents keep their unsaved mark until a save succeeds. */
  | { type: 'markUnsaved'; ids: readonly string[] }
  /**
   * One pass of sync over the library: copies taken from the service, texts both sides hold,
   * entries deleted elsewhere, and entries new on the service (their text is the base).
   */
  | { type: 'reconcile'; outcome: Reconciliation }
  /** A conflict the user settled: the text the service holds becomes the base for sending theirs. */
  | { type: 'rebase'; id: string; base: { text: string; at: number } | undefined }
  /** Names to delete on the service, with their bases; dropped once the service answered. */
  | { type: 'queueDeletions'; deletions: Readonly<Record<string, string | null>> }
  | { type: 'dropDeletions'; names: readonly string[] }
  | { type: 'signIn'; user: CurrentUser }
  | { type: 'updateUser'; user: CurrentUser }
  | { type: 'signOut' };

const freeze = <T extends object>(value: T): Readonly<T> => Object.freeze(value);

function withFlag<T>(map: Readonly<Record<string, T>>, id: string, value: T | undefined): Readonly<Record<string, T>> {
  if (value === undefined ? !Object.hasOwn(map, id) : map[id] === value) return map;
  const next = { ...map };
  if (value === undefined) delete next[id];
  else next[id] = value;
  return freeze(next);
}

function without<T>(map: Readonly<Record<string, T>>, ids: ReadonlySet<string>): Readonly<Record<string, T>> {
  if (!Object.keys(map).some((id) => ids.has(id))) return map;
  return freeze(Object.fromEntries(Object.entries(map).filter(([id]) => !ids.has(id))));
}

function patchEntries(
  files: readonly FileEntry[],
  patches: Readonly<Record<string, EntryPatch>>,
): readonly FileEntry[] {
  let changed = false;
  const next = files.map((entry) => {
    const patch = patches[entry.id];
    if (!patch) return entry;
    changed = true;
    return freeze({ ...entry, ...patch });
  });
  return changed ? freeze(next) : files;
}

function patchOne(state: LibraryState, id: string, patch: EntryPatch): readonly FileEntry[] {
  return patchEntries(state.files, { [id]: patch });
}

function sameAccount(a: string | null, b: string): boolean {
  return a !== null && a.toLowerCase() === b.toLowerCase();
}

/**
 * The sync maps describe one account's service. Signing in as another account starts from
 * nothing known: every entry is new to that service.
 */
function signIn(state: LibraryState, user: CurrentUser): LibraryState {
  const signedIn = freeze({ ...user });
  if (sameAccount(state.syncAccount, user.username)) return { ...state, user: signedIn };
  return {
    ...state,
    user: signedIn,
    syncAccount: user.username,
    synced: EMPTY_LIBRARY.synced,
    syncedAt: EMPTY_LIBRARY.syncedAt,
    pending: EMPTY_LIBRARY.pending,
    deletions: EMPTY_LIBRARY.deletions,
    files: freeze(state.files.map((entry) => (entry.isSynced ? freeze({ ...entry, isSynced: false }) : entry))),
  };
}

function removeEntries(state: LibraryState, ids: readonly string[]): LibraryState {
  if (ids.length === 0) return state;
  const gone = new Set(ids);
  return {
    ...state,
    files: freeze(state.files.filter((entry) => !gone.has(entry.id))),
    currentFileId: state.currentFileId !== null && gone.has(state.currentFileId) ? null : state.currentFileId,
    unsaved: without(state.unsaved, gone),
    synced: without(state.synced, gone),
    syncedAt: without(state.syncedAt, gone),
    pending: without(state.pending, gone),
  };
}

function reconcile(state: LibraryState, outcome: Reconciliation): LibraryState {
  const patches: Record<string, EntryPatch> = {};
  const synced = { ...state.synced };
  const syncedAt = { ...state.syncedAt };
  const pending = { ...state.pending };
  const unsaved = { ...state.unsaved };
  for (const { id, content, lastModified } of outcome.take) {
    patches[id] = { content, lastModified, isSynced: true };
    synced[id] = content;
    syncedAt[id] = lastModified;
    delete pending[id];
    delete unsaved[id];
  }
  for (const { id, text, at } of outcome.agreed) {
    patches[id] = { ...patches[id], isSynced: true };
    synced[id] = text;
    syncedAt[id] = at;
    delete pending[id];
  }
  for (const entry of outcome.add) {
    synced[entry.id] = entry.content ?? '';
    syncedAt[entry.id] = entry.lastModified ?? 0;
  }
  const next = {
    ...state,
    files: patchEntries(state.files, patches),
    synced: freeze(synced),
    syncedAt: freeze(syncedAt),
    pending: freeze(pending),
    unsaved: freeze(unsaved),
  };
  const removed = removeEntries(next, outcome.remove);
  return outcome.add.length === 0
    ? removed
    : {
        ...removed,
        files: freeze([...removed.files, ...outcome.add.map((entry) => freeze({ ...entry, isSynced: true }))]),
      };
}

/** The value after `change`; `state` itself is never modified. */
export function applyChange(state: LibraryState, change: LibraryChange): LibraryState {
  switch (change.type) {
    case 'restore': {
      const restored: LibraryState = {
        ...state,
        files: freeze(change.stored.files.map(freeze)),
        synced: freeze({ ...change.stored.synced }),
        syncedAt: freeze({ ...change.stored.syncedAt }),
        pending: freeze({ ...change.stored.pending }),
        deletions: freeze({ ...change.stored.deletions }),
        syncAccount: change.stored.syncAccount,
      };
      // A user signed in before the library was read: the kept sync state must be theirs.
      return restored.user ? signIn(restored, restored.user) : restored;
    }
    case 'open':
      return change.id === state.currentFileId ? state : { ...state, currentFileId: change.id };
    case 'edit':
      return { ...state, unsaved: withFlag(state.unsaved, change.id, true) };
    case 'save': {
      const entry = state.files.find((item) => item.id === change.id);
      if (!entry) return state;
      const changed = (entry.content ?? '') !== change.content;
      return {
        ...state,
        files: patchOne(state, change.id, {
          content: change.content,
          lastModified: change.at,
          ...(changed && { isSynced: false }),
        }),
        unsaved: withFlag(state.unsaved, change.id, undefined),
      };
    }
    case 'add':
      return change.entries.length === 0
        ? state
        : { ...state, files: freeze([...state.files, ...change.entries.map(freeze)]) };
    case 'update': {
      // The base belongs to a name on the service: a renamed entry is new there.
      const renamed = state.files
        .filter(
          (entry) => change.patches[entry.id]?.name !== undefined && change.patches[entry.id]!.name !== entry.name,
        )
        .map((entry) => entry.id);
      const patches =
        renamed.length === 0
          ? change.patches
          : {
              ...change.patches,
              ...Object.fromEntries(renamed.map((id) => [id, { ...change.patches[id], isSynced: false }])),
            };
      const renamedIds = new Set(renamed);
      return {
        ...state,
        files: patchEntries(state.files, patches),
        synced: without(state.synced, renamedIds),
        syncedAt: without(state.syncedAt, renamedIds),
      };
    }
    case 'remove':
      return removeEntries(state, change.ids);
    case 'markPending': {
      let pending = state.pending;
      for (const id of change.ids) pending = withFlag(pending, id, change.pending ? true : undefined);
      return pending === state.pending ? state : { ...state, pending };
    }
    case 'confirmSynced':
      if (!state.files.some((entry) => entry.id === change.id)) return state;
      return {
        ...state,
        files: patchOne(state, change.id, { isSynced: true }),
        synced: withFlag(state.synced, change.id, change.text),
        syncedAt: withFlag(state.syncedAt, change.id, change.at),
        pending: withFlag(state.pending, change.id, undefined),
      };
    case 'takeServerCopy':
      if (!state.files.some((entry) => entry.id === change.id)) return state;
      return {
        ...state,
        files: patchOne(state, change.id, {
          content: change.content,
          lastModified: change.lastModified,
          isSynced: true,
        }),
        synced: withFlag(state.synced, change.id, change.content),
        syncedAt: withFlag(state.syncedAt, change.id, change.lastModified),
        pending: withFlag(state.pending, change.id, undefined),
        unsaved: withFlag(state.unsaved, change.id, undefined),
      };
    case 'markUnsaved': {
      let unsaved = state.unsaved;
      for (const id of change.ids) unsaved = withFlag(unsaved, id, true);
      return unsaved === state.unsaved ? state : { ...state, unsaved };
    }
    case 'reconcile':
      return reconcile(state, change.outcome);
    case 'rebase': {
      if (!state.files.some((entry) => entry.id === change.id)) return state;
      return {
        ...state,
        files: change.base === undefined ? patchOne(state, change.id, { isSynced: false }) : state.files,
        synced: withFlag(state.synced, change.id, change.base?.text),
        syncedAt: withFlag(state.syncedAt, change.id, change.base?.at),
      };
    }
    case 'queueDeletions':
      return { ...state, deletions: freeze({ ...state.deletions, ...change.deletions }) };
    case 'dropDeletions': {
      const gone = new Set(change.names);
      return { ...state, deletions: without(state.deletions, gone) };
    }
    case 'signIn':
      return signIn(state, change.user);
    case 'updateUser':
      return state.user ? { ...state, user: freeze({ ...change.user }) } : state;
    case 'signOut':
      return state.user === null ? state : { ...state, user: null };
  }
}
