// Settling conflicts: what each choice of the conflict dialog does to the library, and the merged
// text with every conflicting line settled by the user. Pure: the caller dispatches the changes
// and sends what must reach the service. Whatever a choice sets aside is kept as a version, so
// no side's words are ever lost.

import type { FileEntry } from '../library/entries';
import type { ContentConflict, DeleteConflict, SyncConflict } from './decisions';

export type Resolution = 'upload' | 'delete' | 'local' | 'server' | 'merge';
/** How one conflicting line of a merge is settled: this device's line, the service's, or both in that order. */
export type LineChoice = 'local' | 'remote' | 'both';

export type ResolvedConflict =
  | (ContentConflict & { resolution: 'local' | 'server' | 'merge'; mergedText?: string })
  | (DeleteConflict & { resolution: 'upload' | 'delete' });

/** The choice a conflict starts with: the open document keeps this device's text, a changed copy is offered back. */
export function defaultResolution(conflict: SyncConflict, openName: string | undefined): Resolution {
  if (conflict.type === 'delete') return conflict.changedHere ? 'upload' : 'delete';
  return conflict.filename === openName ? 'local' : 'server';
}

/** Closing the dialog without a choice keeps every text that would otherwise be gone. */
export function closingResolution(conflict: SyncConflict): Resolution {
  return conflict.type === 'delete' ? (conflict.changedHere ? 'upload' : 'delete') : 'server';
}

export interface MergeLineConflict {
  /** Line number from 1 in the three texts, as the engine reports it. */
  line: number;
  local: string;
  remote: string;
}

/**
 * The engine's merged text with each conflict block replaced by the chosen lines. The engine
 * aligns lines by position and writes every conflict as a block of five lines in place of one,
 * so block k starts at output line (line − 1) + 4k; a merged text that does not hold the blocks
 * where they must be is refused rather than guessed at.
 */
export function settleMerge(
  mergedText: string,
  conflicts: readonly MergeLineConflict[],
  choices: readonly LineChoice[],
): string {
  const lines = mergedText.split('\n');
  const out: string[] = [];
  let cursor = 0;
  conflicts.forEach((conflict, index) => {
    const start = conflict.line - 1 + 4 * index;
    const block = lines.slice(start, start + 5);
    const expected = ['<<<<<<< LOCAL', conflict.local, '=======', conflict.remote, '>>>>>>> REMOTE'];
    if (start < cursor || block.length !== 5 || block.some((line, at) => line !== expected[at])) {
      throw new Error(`merge conflict ${index + 1} is not where the engine reported it`);
    }
    out.push(...lines.slice(cursor, start));
    const choice = choices[index] ?? 'both';
    if (choice !== 'remote') out.push(conflict.local);
    if (choice !== 'local') out.push(conflict.remote);
    cursor = start + 5;
  });
  out.push(...lines.slice(cursor));
  return out.join('\n');
}

/** What the library and the service must do to carry out the user's choices. */
export interface SettledConflicts {
  /** Documents whose text becomes `content` and whose base becomes `base` before they are sent. */
  replace: { id: string; content: string; base: { text: string; at: number } | undefined }[];
  /** Documents that take the service's copy. */
  take: { id: string; content: string; lastModified: number }[];
  remove: string[];
  /** Documents to send once the library holds the choices. */
  send: string[];
  /** Texts set aside by a choice, kept as versions on the service first. */
  keepAsVersion: { filename: string; content: string }[];
}

/** Carries out `resolved` against the library's entries; throws when a merge has no text. */
export function settleConflicts(resolved: readonly ResolvedConflict[], files: readonly FileEntry[]): SettledConflicts {
  const settled: SettledConflicts = { replace: [], take: [], remove: [], send: [], keepAsVersion: [] };
  for (const conflict of resolved) {
    const entry = files.find((item) => item.name === conflict.filename && item.type === 'file');
    if (!entry) continue;
    switch (conflict.resolution) {
      case 'delete':
        settled.keepAsVersion.push({ filename: conflict.filename, content: conflict.localContent });
        settled.remove.push(entry.id);
        break;
      case 'upload':
        settled.replace.push({ id: entry.id, content: conflict.localContent, base: undefined });
        settled.send.push(entry.id);
        break;
      case 'server':
        settled.keepAsVersion.push({ filename: conflict.filename, content: conflict.localContent });
        settled.take.push({ id: entry.id, content: conflict.serverContent, lastModified: conflict.serverModified });
        break;
      case 'local':
        settled.keepAsVersion.push({ filename: conflict.filename, content: conflict.serverContent });
        settled.replace.push({
          id: entry.id,
          content: conflict.localContent,
          base: { text: conflict.serverContent, at: conflict.serverModified },
        });
        settled.send.push(entry.id);
        break;
      case 'merge':
        if (conflict.mergedText === undefined) throw new Error(`no merged text for ${conflict.filename}`);
        settled.keepAsVersion.push({ filename: conflict.filename, content: conflict.serverContent });
        settled.replace.push({
          id: entry.id,
          content: conflict.mergedText,
          base: { text: conflict.serverContent, at: conflict.serverModified },
        });
        settled.send.push(entry.id);
        break;
    }
  }
  return settled;
}
