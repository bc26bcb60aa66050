// The page's registry, installed once at start-up before the menus are built, and runCommand,
// the one way every toolbar button, menu entry, shortcut and (later) slash action runs a command.

import type { CommandId } from './commandId';
import type { CommandDeclaration, FeatureDeclaration } from './declaration';
import { createRegistry, type FeatureRegistry } from './registry';

let registry: FeatureRegistry = createRegistry([]);

export function installFeatureRegistry(features: readonly FeatureDeclaration[]): void {
  registry = createRegistry(features);
}

export function featureRegistry(): FeatureRegistry {
  return registry;
}

export function pageCommands(): readonly CommandDeclaration[] {
  return registry.commands;
}

/** Runs a command; its failure, thrown or as a rejected promise, is logged with `context`. */
export function runCommand(id: CommandId, context = 'Command'): void {
  const command = registry.command(id);
  if (!command) {
    console.error(`[${context}] no such command:`, id);
    return;
  }
  try {
    void Promise.resolve(command.run()).catch((error: unknown) =>
      console.error(`[${context}] action failed:`, id, error),
    );
  } catch (error) {
    console.error(`[${context}] action failed:`, id, error);
  }
}
