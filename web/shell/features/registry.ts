// The feature registry: every declared feature's commands by id, and which feature's module
// provides each operation. Built once from the declarations; a clash (a command, element,
// shortcut, slash action or operation claimed twice) is refused when the page starts, with the
// names involved, rather than one declaration silently hiding the other.

import type { CommandId } from './commandId';
import type { CommandDeclaration, FeatureDeclaration } from './declaration';
import type { FeatureOperation } from './operations';

export interface FeatureRegistry {
  /** Every command, in the order the features and their commands were declared. */
  readonly commands: readonly CommandDeclaration[];
  command(id: CommandId): CommandDeclaration | undefined;
  /** The feature that provides an operation; undefined when no feature claims it. */
  featureOf(operation: FeatureOperation): FeatureDeclaration | undefined;
  /** The command a slash panel action runs. */
  commandForSlashAction(action: string): CommandDeclaration | undefined;
}

/** Every name a command claims in one namespace, with the namespace for the error message. */
function claimedNames(command: CommandDeclaration): [string, string][] {
  const elements = [
    command.toolbar?.id,
    command.overflow?.mobileId,
    command.overflow?.desktopId,
    command.editMenu?.id,
    command.menuBar?.id,
    ...(command.controls ?? []),
  ];
  return [
    ['command', command.id],
    ...elements.filter((id): id is string => !!id).map((id): [string, string] => ['element', id]),
    ...(command.shortcut ? [['shortcut', command.shortcut.id] as [string, string]] : []),
    ...(command.slashActions ?? []).map((action): [string, string] => ['slash action', action]),
  ];
}

class Claims {
  private readonly owners = new Map<string, string>();

  claim(kind: string, name: string, owner: string): void {
    const key = `${kind}\u0000${name}`;
    const earlier = this.owners.get(key);
    if (earlier !== undefined) throw new Error(`The ${kind} "${name}" is declared by ${earlier} and by ${owner}`);
    this.owners.set(key, owner);
  }
}

export function createRegistry(features: readonly FeatureDeclaration[]): FeatureRegistry {
  const claims = new Claims();
  const commands = new Map<CommandId, CommandDeclaration>();
  const slashActions = new Map<string, CommandDeclaration>();
  const providers = new Map<FeatureOperation, FeatureDeclaration>();
  const names = new Set<string>();
  for (const feature of features) {
    if (names.has(feature.name)) throw new Error(`Two features are named "${feature.name}"`);
    names.add(feature.name);
    for (const operation of feature.operations ?? []) {
      claims.claim('operation', operation, `the feature ${feature.name}`);
      providers.set(operation, feature);
    }
    for (const command of feature.commands) {
      for (const [kind, name] of claimedNames(command)) claims.claim(kind, name, `the feature ${feature.name}`);
      commands.set(command.id, command);
      for (const action of command.slashActions ?? []) slashActions.set(action, command);
    }
  }
  return {
    commands: [...commands.values()],
    command: (id) => commands.get(id),
    featureOf: (operation) => providers.get(operation),
    commandForSlashAction: (action) => slashActions.get(action),
  };
}

/** The commands that have a placement, ordered by its rank (declaration order breaks ties). */
export function placed<Placement extends { order: number }>(
  commands: readonly CommandDeclaration[],
  placement: (command: CommandDeclaration) => Placement | undefined,
): { command: CommandDeclaration; placement: Placement }[] {
  return commands
    .flatMap((command) => {
      const found = placement(command);
      return found ? [{ command, placement: found }] : [];
    })
    .sort((a, b) => a.placement.order - b.placement.order);
}
