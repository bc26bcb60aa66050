// The one owner of the library's state. Every change goes through `dispatch`, so subscribers
// (persisting, the page's public views, the user menu) see each change exactly once, in order.

import { applyChange, EMPTY_LIBRARY, type LibraryChange, type LibraryState } from './state';

export type LibraryListener = (next: LibraryState, previous: LibraryState, change: LibraryChange) => void;

let current: LibraryState = EMPTY_LIBRARY;
const listeners = new Set<LibraryListener>();

export function libraryState(): LibraryState {
  return current;
}

/** Applies `change` and tells every subscriber; a change that alters nothing tells nobody. */
export function dispatch(change: LibraryChange): LibraryState {
  const previous = current;
  const next = applyChange(previous, change);
  if (next === previous) return next;
  current = next;
  for (const listener of [...listeners]) {
    try {
      listener(next, previous, change);
    } catch (error) {
      console.error('[library] a subscriber failed:', error);
    }
  }
  return next;
}

/** Calls `listener` after every change; answers the function that stops it. */
export function subscribe(listener: LibraryListener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function findEntry(id: string | null | undefined): LibraryState['files'][number] | undefined {
  return id ? current.files.find((entry) => entry.id === id) : undefined;
}

export function findByName(name: string, type: 'file' | 'folder' = 'file'): LibraryState['files'][number] | undefined {
  return current.files.find((entry) => entry.name === name && entry.type === type);
}

export function currentEntry(): LibraryState['files'][number] | undefined {
  return findEntry(current.currentFileId);
}

export function signedInUser(): LibraryState['user'] {
  return current.user;
}
