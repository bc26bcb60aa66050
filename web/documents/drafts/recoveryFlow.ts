// What a start (or the page becoming visible again) does with a draft a previous page left:
// restore it without asking, ask when the service holds a newer copy, or drop it when nothing
// differs.

import { fillPlaceholders } from '../../shell/i18n';
import { isEnglish, label } from '../../shell/i18n/lookup';
import { showMessage } from '../../shell/messages';
import { restoreLibrary } from '../library/restore';
import { loadInProgress } from '../sync/fullLoad';
import { checkDraftRecoveryStatus, discardDraft, getDraftInfo, recoverDraft } from './draftRecovery';
import type { RecoveryStatus } from './draftModel';
import { conflictQuestion } from './conflictQuestion';
import { createFileWithContent } from './recreate';

const OFFER_DELAY_MS = 1000;

/**
 * Deciding before the library has arrived (from the device, and for a signed-in user through the
 * service) would take the draft's document for deleted and re-create it.
 */
async function libraryArrived(): Promise<void> {
  await restoreLibrary();
  await loadInProgress();
}

function reportRecovered(fileName: string): void {
  showMessage(fillPlaceholders(label('draftRecovered'), { fileName }), 'success');
}

async function recoverAndReport(): Promise<void> {
  const result = await recoverDraft();
  if (!result) return;
  if (result.action === 'recreate') {
    createFileWithContent(result.draft.fileName, result.draft.content);
    await discardDraft();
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
    await discardDraft();
    showMessage(isEnglish() ? 'Using server version' : '已使用云端版本', 'info');
    return;
  }
  await recoverAndReport();
}

async function offerPlainQuestion(): Promise<void> {
  const info = await getDraftInfo();
  if (!info) return;
  const question = fillPlaceholders(label('draftRecoveryMessage'), { fileName: info.fileName, date: info.date });
  if (window.confirm(question)) await recoverAndReport();
  else await discardDraft();
}

async function offerNow(): Promise<void> {
  await libraryArrived();
  let status: RecoveryStatus;
  try {
    status = await checkDraftRecoveryStatus();
  } catch {
    await offerPlainQuestion();
    return;
  }
  if (!status.hasDraft) return;
  if (status.shouldAutoRecover) await recoverAndReport();
  else if (status.hasConflict) await offerConflictChoice(status);
  else await discardDraft();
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
