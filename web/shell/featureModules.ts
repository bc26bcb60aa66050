// The one path every command of a feature takes. A feature publishes its entry operation on
// window when its module has loaded; a module loaded on first use adds its loader to the table
// below. A feature this build does not have yet says so with one warning instead of doing
// nothing, so no entry, button, shortcut or slash command is ever silent.

import { label } from './i18n/lookup';
import { showMessage } from './messages/notices';

export type FeatureOperation =
  | 'showAIPanel'
  | 'showChartPicker'
  | 'showEmojiPicker'
  | 'exportContent'
  | 'showFormulaPicker'
  | 'showPrintDialog'
  | 'showShareDialog'
  | 'showUncertaintyCalculator'
  | 'showFileManager'
  | 'showFindDialog'
  | 'importFiles'
  | 'triggerImageUpload'
  | 'triggerFileUpload'
  | 'openExternalLocalFileByDialog';

const FEATURE_MODULES: Partial<Record<FeatureOperation, () => Promise<unknown>>> = {};

function entryOf(operation: FeatureOperation): (() => unknown) | null {
  // Read as unknown: a feature still to be built has no declared type on window yet.
  const entry = (window as unknown as Partial<Record<FeatureOperation, unknown>>)[operation];
  return typeof entry === 'function' ? (entry as () => unknown) : null;
}

/** The warning of a command whose feature is not there: shown, never thrown. */
export function showNotAvailable(): void {
  showMessage(label('commandNotAvailable'), 'warning');
}

/**
 * Runs a feature's entry operation, loading its module first when the operation is not there
 * yet; a feature that is neither there nor loadable (or whose module fails to load) gets the
 * warning. A failure of the operation itself rejects.
 */
export async function runFeature(operation: FeatureOperation): Promise<void> {
  if (!entryOf(operation)) {
    try {
      await FEATURE_MODULES[operation]?.();
    } catch (error) {
      console.error(`Failed to load the module of ${operation}:`, error);
    }
  }
  const entry = entryOf(operation);
  if (!entry) {
    showNotAvailable();
    return;
  }
  await entry();
}
