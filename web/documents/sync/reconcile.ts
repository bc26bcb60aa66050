// One pass of sync over the whole library, shared by the full load and the background pass:
// the service's list is compared with the library (decisions.ts), what needs no question is
// applied at once, and what is left is answered: the conflicts and the entries to send.

import { liveText } from '../library/editorContent';
import { createEntryId } from '../library/ids';
import { dispatch, libraryState } from '../library/store';
import { createHistoryVersion } from '../history/versions';
import type { SettledConflicts } from './choices';
import { planSync, type SyncConflict } from './decisions';
import { listServerFiles } from './serverFiles';
import { normaliseServerRecords, type ServerEntry } from './serverRecords';
import { editShareNames } from './shareCache';
import { showIfOpen } from './syncFile';

/** The service's list, normalised; null when it did not answer with one. */
export async function fetchServerList(): Promise<ServerEntry[] | null> {
  const answer = await listServerFiles();
  return answer.ok ? normaliseServerRecords(answer.data, Date.now()) : null;
}

export interface PassResult {
  conflicts: SyncConflict[];
  /** Entries to send, in library order. */
  send: string[];
  /** Whether anything was taken from the service or removed here. */
  changed: boolean;
}

/**
 * Applies everything of the comparison that needs no question. Runs without awaiting anything,
 * so what the user types cannot slip between the decision and its effect.
 */
export function applyServerList(server: readonly ServerEntry[]): PassResult {
  const state = libraryState();
  const plan = planSync(
    { files: state.files, synced: state.synced, textOf: liveText, editShares: editShareNames(), now: Date.now() },
    server,
  );
  const queued = new Set(Object.keys(state.deletions));
  // A name this device deleted and has not yet removed there is not new: its deletion is on the way.
  const add = plan.add.filter((record) => !queued.has(record.type === 'folder' ? `${record.name}/` : record.name));
  dispatch({
    type: 'reconcile',
    outcome: {
      take: plan.take.map(({ id, remote }) => ({ id, content: remote.content, lastModified: remote.lastModified })),
      agreed: plan.agreed,
      remove: plan.remove,
      add: add.map((record) => ({
        id: createEntryId(),
        name: record.name,
        type: record.type,
        content: record.content,
        lastModified: record.lastModified,
        isSynced: true,
      })),
    },
  });
  const open = state.currentFileId;
  if (open && plan.take.some((item) => item.id === open)) showIfOpen(open);
  return {
    conflicts: plan.conflicts,
    send: plan.send,
    changed: plan.take.length + plan.remove.length + add.length > 0,
  };
}

/**
 * Carries out settled conflicts. Texts a choice set aside go to the service's history first, so
 * they stay reachable; answers the entries that must now be sent.
 */
export async function applySettled(settled: SettledConflicts): Promise<string[]> {
  for (const { filename, content } of settled.keepAsVersion) {
    await createHistoryVersion(filename, content).catch((error: unknown) => console.error('创建历史版本失败', error));
  }
  const now = Date.now();
  for (const { id, content, base } of settled.replace) {
    dispatch({ type: 'update', patches: { [id]: { content, lastModified: now } } });
    dispatch({ type: 'rebase', id, base });
    dispatch({ type: 'markPending', ids: [id], pending: true });
    showIfOpen(id);
  }
  if (settled.take.length > 0 || settled.remove.length > 0) {
    dispatch({ type: 'reconcile', outcome: { take: settled.take, agreed: [], remove: settled.remove, add: [] } });
    for (const { id } of settled.take) showIfOpen(id);
  }
  return settled.send;
}
