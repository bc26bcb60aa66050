import { describe, expect, it } from 'vitest';
import type { FileEntry } from '../library/entries';
import { conflictQuestion } from './conflictQuestion';
import { isRecoverable, localVerdict, parseDraft, recoveryStatus, type Draft, type LocalFacts } from './draftModel';
import { IDLE_LEAVE_STATE, finishedLeaveSave, mayStartLeaveSave, startedLeaveSave } from './leaveThrottle';

const doc = (id: string, name: string, content: string): FileEntry => ({ id, name, type: 'file', content });
const draft = (extra: Partial<Draft> = {}): Draft => ({
  fileId: 'a',
  fileName: 'notes/a.md',
  content: 'typed',
  timestamp: 1000,
  lastModified: 1000,
  sessionId: 'old-page',
  ...extra,
});
const facts = (extra: Partial<LocalFacts> = {}): LocalFacts => ({
  draft: draft(),
  appSessionId: 'this-page',
  files: [doc('a', 'notes/a.md', 'saved')],
  openFileId: null,
  unsavedChanges: {},
  ...extra,
});

/** The status as "kind/auto/conflict", with the server time the service would answer. */
function decide(local: Partial<LocalFacts>, cloudModified: number | null = null): string {
  const f = facts(local);
  const verdict = localVerdict(f);
  const status = recoveryStatus(verdict, f.draft, null, verdict.kind === 'ask-server' ? cloudModified : null);
  return `${status.hasDraft ? 'draft' : 'none'}/${status.shouldAutoRecover ? 'auto' : '-'}/${status.hasConflict ? 'conflict' : '-'}`;
}

describe('recovery status', () => {
  it.each([
    ['no draft', { draft: null }, null, 'none/-/-'],
    ['own page instance', { draft: draft({ sessionId: 'this-page' }) }, null, 'none/-/-'],
    ['open document with unsaved changes is newer', { openFileId: 'a', unsavedChanges: { a: true } }, null, 'none/-/-'],
    ['document text equals the draft', { files: [doc('a', 'notes/a.md', 'typed')] }, null, 'draft/-/-'],
    ['no server time (guest or unreachable)', {}, null, 'draft/auto/-'],
    ['server copy newer than the draft', {}, 5000, 'draft/-/conflict'],
    ['draft newer than the server copy', {}, 500, 'draft/auto/-'],
    ['server copy of the same instant', {}, 1000, 'draft/auto/-'],
    ['document deleted meanwhile', { files: [] }, null, 'draft/auto/-'],
    ['matched by name when the id changed', { files: [doc('b', 'notes/a.md', 'typed')] }, null, 'draft/-/-'],
  ])('%s', (_name, local, cloud, expected) => {
    expect(decide(local as Partial<LocalFacts>, cloud)).toBe(expected);
  });

  it('a draft without a session id is never taken for this page', () => {
    expect(decide({ draft: draft({ sessionId: '' }), appSessionId: '' })).toBe('draft/auto/-');
  });

  it('recoverable only when the document is gone or holds other text', () => {
    expect(isRecoverable(draft(), 'this-page', [doc('a', 'notes/a.md', 'saved')])).toBe(true);
    expect(isRecoverable(draft(), 'this-page', [])).toBe(true);
    expect(isRecoverable(draft(), 'this-page', [doc('a', 'notes/a.md', 'typed')])).toBe(false);
    expect(isRecoverable(draft({ sessionId: 'this-page' }), 'this-page', [])).toBe(false);
  });
});

describe('stored draft', () => {
  it.each([
    ['not JSON', '{oops'],
    ['no id', JSON.stringify({ content: 'x' })],
    ['no text content', JSON.stringify({ fileId: 'a', content: 5 })],
    ['a list', '[]'],
  ])('%s counts as no draft', (_name, text) => {
    expect(parseDraft(text)).toBeNull();
  });
  it('keeps an empty text: deleting everything is an edit too', () => {
    expect(parseDraft(JSON.stringify({ fileId: 'a', content: '', timestamp: 7 }))).toMatchObject({
      fileId: 'a',
      content: '',
      timestamp: 7,
      sessionId: '',
    });
  });
});

describe('leave save throttle', () => {
  it('runs one save for events within 1200 ms, and again after', () => {
    let state = IDLE_LEAVE_STATE;
    const runs: number[] = [];
    const leave = (now: number) => {
      if (!mayStartLeaveSave(state, now)) return;
      state = startedLeaveSave(now);
      runs.push(now);
    };
    leave(10_000); // blur
    leave(10_050); // visibility hidden
    state = finishedLeaveSave(state);
    leave(11_100); // still inside the interval
    leave(11_200);
    expect(runs).toEqual([10_000, 11_200]);
  });
  it('never starts while a save is running', () => {
    expect(mayStartLeaveSave(startedLeaveSave(0), 60_000)).toBe(false);
  });
});

describe('conflict question', () => {
  it('lays out both times with empty lines between the parts', () => {
    expect(conflictQuestion('a.md', 'T1', null, true).split('\n')).toEqual([
      'The file "a.md" has been modified on both sides:',
      '',
      'Local draft time: T1',
      'Server version time: Unknown',
      '',
      'The server version is newer. Click OK to use the server version, or Cancel to recover your local draft.',
    ]);
    expect(conflictQuestion('a.md', 'T1', 'T2', false)).toContain('云端版本时间: T2');
  });
});
