// The draft backup on the device: one record in the library's database, written and removed in
// the order the page asked, so a removal never overtakes the backup written before it. A draft
// an earlier version left in local storage is moved in once.

import { readStored, removeStored } from '../../shell/storage';
import { STORAGE_KEYS } from '../../shell/storageKeys';
import { deleteDraftRecord, readDraftRecord, writeDraftRecord } from '../library/database';
import { draftFrom, parseDraft, type Draft } from './draftModel';

let queue: Promise<unknown> = Promise.resolve();

function inOrder<T>(operation: () => Promise<T>): Promise<T> {
  const next = queue.then(operation, operation);
  queue = next.catch(() => undefined);
  return next;
}

let legacyMoved: Promise<void> | null = null;

/** An earlier version kept the draft in local storage: moved into the database once. */
function moveLegacyDraft(): Promise<void> {
  legacyMoved ??= (async () => {
    const legacy = parseDraft(readStored(STORAGE_KEYS.legacyDraft));
    if (legacy) await writeDraftRecord(legacy);
    removeStored(STORAGE_KEYS.legacyDraft);
    removeStored(STORAGE_KEYS.legacyDraftMeta);
  })();
  return legacyMoved;
}

export function readDraft(): Promise<Draft | null> {
  return inOrder(async () => {
    await moveLegacyDraft();
    const record = await readDraftRecord();
    return draftFrom(record);
  });
}

export function writeDraft(draft: Draft): Promise<void> {
  return inOrder(() => writeDraftRecord(draft));
}

export function deleteDraft(): Promise<void> {
  return inOrder(() => deleteDraftRecord());
}

/**
 * Removes the stored draft when `redundant` says so of it as it is then, after every earlier
 * write; answers the removed draft, or null.
 */
export function deleteDraftIf(redundant: (draft: Draft) => boolean): Promise<Draft | null> {
  return inOrder(async () => {
    await moveLegacyDraft();
    const draft = draftFrom(await readDraftRecord());
    if (!draft || !redundant(draft)) return null;
    await deleteDraftRecord();
    return draft;
  });
}
