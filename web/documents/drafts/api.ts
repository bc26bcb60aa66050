// The shapes of window.draftRecovery and window.appLifecycle, for the global declaration.

import type { DraftInfo, RecoveryStatus } from './draftModel';
import type { RecoverResult } from './draftRecovery';
import type { Environment } from './lifecycle';

export interface DraftRecoveryApi {
  init?: () => void;
  markDirty?: () => void;
  backupNow?: () => void;
  hasRecoverableDraft?: () => boolean;
  getDraftInfo?: () => DraftInfo | null;
  checkDraftRecoveryStatus?: () => Promise<RecoveryStatus>;
  recoverDraft?: () => RecoverResult | null;
  clearDraft?: () => void;
  startBackupTimer?: () => void;
  stopBackupTimer?: () => void;
}

export interface AppLifecycleApi {
  init?: () => void;
  emergencySave?: () => boolean;
  detectEnvironment?: () => Environment;
  checkAndOfferDraftRecovery?: () => Promise<void>;
}
