// Feature modules that are loaded on first use. Importing one publishes its entry operation on
// window; a feature whose module is not part of the build is simply absent, and asking for it
// does nothing. A new feature module adds its loader to the table below.

export type FeatureOperation =
  | 'showAIPanel'
  | 'showChartPicker'
  | 'showEmojiPicker'
  | 'exportContent'
  | 'showFormulaPicker'
  | 'showPrintDialog'
  | 'showShareDialog'
  | 'showUncertaintyCalculator';

const FEATURE_MODULES: Partial<Record<FeatureOperation, () => Promise<unknown>>> = {};

/** Runs a feature's entry operation, loading its module first when the operation is not there yet. */
export async function runFeature(operation: FeatureOperation): Promise<void> {
  if (typeof window[operation] !== 'function') {
    const load = FEATURE_MODULES[operation];
    if (!load) return;
    try {
      await load();
    } catch (error) {
      console.error(`Failed to load the module of ${operation}:`, error);
      return;
    }
  }
  await window[operation]?.();
}
