// Draft backup and recovery, and the saves made when the page ends, published on window.

import * as draftRecovery from './draftRecovery';
import { checkAndOfferDraftRecovery, detectEnvironment, emergencySave, init } from './lifecycle';
import { createFileWithContent } from './recreate';

export function installDrafts(): void {
  window.draftRecovery = {
    init: draftRecovery.init,
    markDirty: draftRecovery.markDirty,
    backupNow: draftRecovery.backupNow,
    hasRecoverableDraft: draftRecovery.hasRecoverableDraft,
    getDraftInfo: draftRecovery.getDraftInfo,
    checkDraftRecoveryStatus: draftRecovery.checkDraftRecoveryStatus,
    recoverDraft: draftRecovery.recoverDraft,
    clearDraft: draftRecovery.clearDraft,
    startBackupTimer: draftRecovery.startBackupTimer,
    stopBackupTimer: draftRecovery.stopBackupTimer,
  };
  window.appLifecycle = { init, emergencySave, detectEnvironment, checkAndOfferDraftRecovery };
  window.createFileWithContent ??= createFileWithContent;
}
