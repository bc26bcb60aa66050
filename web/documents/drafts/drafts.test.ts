import { describe, expect, it } from 'vitest';
import type { FileEntry } from '../library/entries';
import { conflictQuestion } from './conflictQuestion';
import {
  isRecoverable,
  localVerdict,
  parseDraft,
  recoveryStatus,
  savedOverDraft,
  type Draft,
  type LocalFacts,
  type ServerCopy,
} from './draftModel';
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

/** The status as "kind/auto/conflict", with the service's copy the service would answer. */
function decide(local: Partial<LocalFacts>, server: ServerCopy = 'unknown', agreedBase?: string): string {
  const f = facts(local);
  const verdict = localVerdict(f);
  const status = recoveryStatus(verdict, f.draft, null, verdict.kind === 'ask-server' ? server : 'unknown', agreedBase);
  return `${status.hasDraft ? 'draft' : 'none'}/${status.shouldAutoRecover ? 'auto' : '-'}/${status.hasConflict ? 'conflict' : '-'}`;
}

const copy = (content: string, lastModified = 5000): ServerCopy => ({ content, lastModified });
const onBase = (base: string) => ({ draft: draft({ base, baseAt: 900 }) });

describe('recovery status', () => {
  it.each([
    ['no draft', { draft: null }, 'unknown', undefined, 'none/-/-'],
    ['own page instance', { draft: draft({ sessionId: 'this-page' }) }, 'unknown', undefined, 'none/-/-'],
    [
      'open document with unsaved changes is newer',
      { openFileId: 'a', unsavedChanges: { a: true } },
      'unknown',
      undefined,
      'none/-/-',
    ],
    ['document text equals the draft', { files: [doc('a', 'notes/a.md', 'typed')] }, 'unknown', undefined, 'draft/-/-'],
    ['no service copy known (guest or unreachable)', {}, 'unknown', undefined, 'draft/auto/-'],
    ['the service has no copy', onBase('saved'), null, undefined, 'draft/auto/-'],
    ["the service still holds the draft's base", onBase('saved'), copy('saved'), undefined, 'draft/auto/-'],
    [
      "the service changed since the draft's base",
      onBase('saved'),
      copy('other device'),
      undefined,
      'draft/-/conflict',
    ],
    ["the service holds the draft's text", onBase('saved'), copy('typed'), undefined, 'draft/-/-'],
    ['the draft holds only its base', onBase('typed'), copy('other device'), undefined, 'draft/-/-'],
    [
      'the draft equals what this device agreed with the service',
      onBase('older'),
      copy('other device'),
      'typed',
      'draft/-/-',
    ],
    // Older pages wrote no base: who changed what cannot be told, so the user decides.
    ['a draft without a base', {}, copy('saved', 500), undefined, 'draft/-/conflict'],
    ['document deleted meanwhile', { files: [] }, 'unknown', undefined, 'draft/auto/-'],
    [
      'matched by name when the id changed',
      { files: [doc('b', 'notes/a.md', 'typed')] },
      'unknown',
      undefined,
      'draft/-/-',
    ],
  ])('%s', (_name, local, server, agreed, expected) => {
    expect(decide(local as Partial<LocalFacts>, server as ServerCopy, agreed)).toBe(expected);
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

describe('a save ends the drafts it holds', () => {
  const saved = { id: 'a', name: 'notes/a.md', text: 'typed' };
  it.each([
    ['a draft of the saved text', draft(), true],
    ["this page's draft of the document, whatever its text", draft({ sessionId: 'this-page', content: 'older' }), true],
    ['found by name', draft({ fileId: 'renamed' }), true],
    ["another page's draft with other text", draft({ content: 'other' }), false],
    ['a draft of another document', draft({ fileId: 'b', fileName: 'b.md' }), false],
    ['no draft', null, false],
  ])('%s: %s', (_name, stored, redundant) => {
    expect(savedOverDraft(stored, 'this-page', saved)).toBe(redundant);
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
  it('keeps the base a draft was written on, and drops a malformed one', () => {
    expect(parseDraft(JSON.stringify({ fileId: 'a', content: 'x', base: 'b', baseAt: 3 }))).toMatchObject({
      base: 'b',
      baseAt: 3,
    });
    expect(parseDraft(JSON.stringify({ fileId: 'a', content: 'x', base: 5, baseAt: 'soon' }))).not.toHaveProperty(
      'base',
    );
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
