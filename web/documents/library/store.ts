// The one owner of the library's state. Every change goes through `dispatch`, so subscribers
// (persisting, the page's public views, the user menu) see each change exactly once, in order.

import { createStateOwner, type StateListener } from '../../shell/stateOwner';
import { applyChange, EMPTY_LIBRARY, type LibraryChange, type LibraryState } from './state';

export type LibraryListener = StateListener<LibraryState, LibraryChange>;

const owner = createStateOwner<LibraryState, LibraryChange>('library', EMPTY_LIBRARY, applyChange);

export const libraryState = owner.read;
export const dispatch = owner.dispatch;
export const subscribe = owner.subscribe;

export function findEntry(id: string | null | undefined): LibraryState['files'][number] | undefined {
  return id ? libraryState().files.find((entry) => entry.id === id) : undefined;
}

export function findByName(name: string, type: 'file' | 'folder' = 'file'): LibraryState['files'][number] | undefined {
  return libraryState().files.find((entry) => entry.name === name && entry.type === type);
}

export function currentEntry(): LibraryState['files'][number] | undefined {
  return findEntry(libraryState().currentFileId);
}

export function signedInUser(): LibraryState['user'] {
  return libraryState().user;
}
