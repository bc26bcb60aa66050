// What a start (or the page becoming visible again) does with a draft a previous page left:
// restore it without asking, ask when the service holds a newer copy, or drop it when nothing
// differs.

import { isEnglish, label } from '../../shell/i18n/lookup';
import { fillPlaceholders } from '../../shell/i18n';
import { checkDraftRecoveryStatus, discardDraft, getDraftInfo, hasRecoverableDraft, recoverDraft } from './draftRecovery';
import type { RecoveryStatus } from './draftModel';
import { conflictQuestion } from './conflictQuestion';
import { createFileWithContent } from './recreate';

const OFFER_DELAY_MS = 1000;
// The library loads after the editor is ready (for a logged-in user from the service). Deciding
// before it has arrived would take every draft's document for deleted and re-create it.
const LIBRARY_WAIT_MS = 15_000;
const LIBRARY_POLL_MS = 200;

async function libraryArrived(): Promise<void> {
  const deadline = Date.now() + LIBRARY_WAIT_MS;
  while ((window.files ?? []).length === 0 && Date.now() < deadline) {
    await new Promise((done) => setTimeout(done, LIBRARY_POLL_MS));
  }
}

function reportRecovered(fileName: string): void {
  window.showMessage?.(fillPlaceholders(label('draftRecovered'), { fileName }), 'success');
  void window.loadFiles?.();
}

async function recoverAndReport(): Promise<void> {
  const result = recoverDraft();
  if (!result) return;
  if (result.action === 'recreate') {
    const create = window.createFileWithContent ?? createFileWithContent;
    await create(result.draft.fileName, result.draft.content);
    reportRecovered(result.draft.fileName);
    return;
  }
  reportRecovered(result.fileName);
}

function formatTime(time: number | null): string | null {
  return time === null ? null : new Date(time).toLocaleString();
}

async function offerConflictChoice(status: RecoveryStatus): Promise<void> {
  const info = status.draftInfo;
  if (!info) return;
  const question = conflictQuestion(info.fileName, info.date, formatTime(status.cloudModified), isEnglish());
  if (window.confirm(question)) {
    discardDraft();
    window.showMessage?.(isEnglish() ? 'Using server version' : '已使用云端版本', 'info');
    return;
  }
  await recoverAndReport();
}

async function offerPlainQuestion(): Promise<void> {
  const info = getDraftInfo();
  if (!info) return;
  const question = fillPlaceholders(label('draftRecoveryMessage'), { fileName: info.fileName, date: info.date });
  if (window.confirm(question)) await recoverAndReport();
  else discardDraft();
}

async function offerNow(): Promise<void> {
  await libraryArrived();
  let status: RecoveryStatus;
  try {
    status = await checkDraftRecoveryStatus();
  } catch {
    if (hasRecoverableDraft()) await offerPlainQuestion();
    return;
  }
  if (!status.hasDraft) return;
  if (status.shouldAutoRecover) await recoverAndReport();
  else if (status.hasConflict) await offerConflictChoice(status);
  else discardDraft();
}

/** A second later, restores, asks about or drops a draft a previous page left behind. */
export function checkAndOfferDraftRecovery(): Promise<void> {
  return new Promise((resolve) => {
    setTimeout(() => {
      offerNow()
        .catch((error: unknown) => console.error('[Draft] Failed to offer draft recovery:', error))
        .finally(resolve);
    }, OFFER_DELAY_MS);
  });
}
