// The one path to a feature's entry operation. A feature's module is imported on first use by
// its declared loader and answers its operations; the page then calls them directly. A feature
// this build does not have says so with one warning, and a module that fails to arrive (network
// gone, a chunk missing after an update) says so with an error message: neither stops the page,
// and no entry, button, shortcut or slash command is ever silent.

import type { FeatureDeclaration } from './features/declaration';
import { featureRegistry } from './features/installed';
import { PUBLISHED_OPERATIONS, type FeatureOperation, type FeatureOperations } from './features/operations';
import { label } from './i18n/lookup';
import { showMessage } from './messages/notices';

const provided: Partial<FeatureOperations> = {};
const loading = new Map<FeatureDeclaration, Promise<void>>();

/** Makes operations callable; a loaded module's answer, or the browser suites' stand-ins. */
export function provideOperations(operations: Partial<FeatureOperations>): void {
  Object.assign(provided, operations);
}

export function withdrawOperation(operation: FeatureOperation): void {
  delete provided[operation];
}

/** The warning of a command whose feature is not there: shown, never thrown. */
export function showNotAvailable(): void {
  showMessage(label('commandNotAvailable'), 'warning');
}

/** Loads the module that provides `operation`; concurrent first calls share one load. */
function load(operation: FeatureOperation): Promise<void> {
  const feature = featureRegistry().featureOf(operation);
  if (!feature?.load) return Promise.resolve();
  let pending = loading.get(feature);
  if (!pending) {
    pending = feature
      .load()
      .then(provideOperations)
      .finally(() => loading.delete(feature));
    loading.set(feature, pending);
  }
  return pending;
}

/**
 * Runs a feature's entry operation, loading its module first when needed, and answers what the
 * operation answers. Without the feature it warns and answers undefined; a module that fails to
 * load is reported to the user, also answering undefined. A failure of the operation itself
 * rejects, for the caller to report.
 */
export async function runFeature<Name extends FeatureOperation>(
  operation: Name,
  ...args: Parameters<FeatureOperations[Name]>
): Promise<Awaited<ReturnType<FeatureOperations[Name]>> | undefined> {
  if (!provided[operation]) {
    try {
      await load(operation);
    } catch (error) {
      console.error(`Failed to load the module of ${operation}:`, error);
      showMessage(label('featureLoadFailed'), 'error');
      return undefined;
    }
  }
  const entry = provided[operation] as
    ((...callArgs: Parameters<FeatureOperations[Name]>) => ReturnType<FeatureOperations[Name]>) | undefined;
  if (!entry) {
    showNotAvailable();
    return undefined;
  }
  return await entry(...args);
}

/** A command that runs a feature's operation. */
export function featureCommand(operation: FeatureOperation): () => Promise<unknown> {
  return () => runFeature(operation);
}

/**
 * Publishes window views onto the operations, once for every feature: scripts written against
 * the page's documented names reach the same operation, loaded on first use, as the menus do. A
 * script that publishes an operation on window the older way provides it (and withdraws it by
 * setting anything that is not a function).
 */
export function installOperationViews(): void {
  for (const operation of PUBLISHED_OPERATIONS) {
    // Arguments pass through unchecked: the script calling a view is not type-checked anyway.
    const view = (...args: unknown[]) =>
      runFeature(operation, ...(args as Parameters<FeatureOperations[typeof operation]>));
    Object.defineProperty(window, operation, {
      get: () => view,
      set: (entry: unknown) => {
        if (typeof entry === 'function') provideOperations({ [operation]: entry });
        else withdrawOperation(operation);
      },
      enumerable: true,
      configurable: true,
    });
  }
}
