// What a start (or the page becoming visible again) does with a draft a previous page left:
// restore it without asking, ask when the service's copy changed since the draft's base, or drop
// it when it holds nothing new. The question is the page's own dialog, whose buttons say what
// each does; recovering over a changed service copy leads to the conflict dialog, where the user
// settles both texts, so the other device's text is never replaced unseen.

import { fillPlaceholders } from '../../shell/i18n';
import { isEnglish, label } from '../../shell/i18n/lookup';
import { customConfirm, showMessage } from '../../shell/messages';
import { createHistoryVersion } from '../history/versions';
import { restoreLibrary } from '../library/restore';
import { libraryState } from '../library/store';
import { loadFilesFromServer, loadInProgress } from '../sync/fullLoad';
import {
  checkDraftRecoveryStatus,
  discardDraft,
  getDraftInfo,
  recoverDraft,
  type RecoverResult,
} from './draftRecovery';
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

async function recoverAndReport(): Promise<RecoverResult | null> {
  const result = await recoverDraft();
  if (!result) return null;
  if (result.action === 'recreate') {
    createFileWithContent(result.draft.fileName, result.draft.content);
    await discardDraft();
    reportRecovered(result.draft.fileName);
    return result;
  }
  reportRecovered(result.fileName);
  return result;
}

function formatTime(time: number | null): string | null {
  return time === null ? null : new Date(time).toLocaleString();
}

/**
 * The service's copy changed since the draft was written. Keeping the service's text sets the
 * draft aside as a version; recovering the draft makes it a local edit of its base, which the
 * load that follows meets as a conflict for the user to settle (keep either, or merge).
 */
async function offerConflictChoice(status: RecoveryStatus): Promise<void> {
  const info = status.draftInfo;
  if (!info) return;
  const question = conflictQuestion(info.fileName, info.date, formatTime(status.cloudModified), isEnglish());
  // The dialog breaks lines at "<br>" only.
  const useServer = await customConfirm(question.split('\n').join('<br>'), {
    title: label('draftRecoveryTitle'),
    confirmText: label('draftUseServerVersion'),
    cancelText: label('draftRecoverLocal'),
    dismissible: false,
  });
  if (useServer) {
    if (libraryState().user) await createHistoryVersion(info.fileName, info.content).catch(() => false);
    await discardDraft();
    showMessage(label('draftUsingServerVersion'), 'info');
    return;
  }
  const recovered = await recoverAndReport();
  if (recovered) await loadFilesFromServer(recovered.action === 'restored' ? recovered.fileName : undefined);
}

async function offerPlainQuestion(): Promise<void> {
  const info = await getDraftInfo();
  if (!info) return;
  const question = fillPlaceholders(label('draftRecoveryMessage'), { fileName: info.fileName, date: info.date });
  const recover = await customConfirm(question, {
    title: label('draftRecoveryTitle'),
    confirmText: label('draftRecoverButton'),
    cancelText: label('draftDiscardButton'),
    dismissible: false,
  });
  if (recover) await recoverAndReport();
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

let offering: Promise<void> | null = null;

/**
 * A second later, restores, asks about or drops a draft a previous page left behind. A check
 * asked for while one runs (the page shown again while its question is open) shares it.
 */
export function checkAndOfferDraftRecovery(): Promise<void> {
  offering ??= new Promise<void>((resolve) => {
    setTimeout(() => {
      offerNow()
        .catch((error: unknown) => console.error('[Draft] Failed to offer draft recovery:', error))
        .finally(() => {
          offering = null;
          resolve();
        });
    }, OFFER_DELAY_MS);
  });
  return offering;
}
