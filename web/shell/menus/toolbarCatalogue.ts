// The bottom-toolbar buttons (in the order of the settings checkboxes), the default selection,
// and the entries of the menu bar and the overflow menus, as the features' commands declare
// them. Pure functions of the command list, so the page and the unit suite read them alike.

import type { CommandId } from '../features/commandId';
import type { CommandDeclaration } from '../features/declaration';
import { placed } from '../features/registry';
import type { DictionaryKey } from '../i18n';

export interface ToolbarButton {
  /** Also the rendered button's element id. */
  id: string;
  icon: string;
  textKey: DictionaryKey;
  command: CommandId;
  /** Offered only after the unlock gesture of the settings dialog. */
  isEasterEgg: boolean;
  shownByDefault: boolean;
}

export function toolbarButtons(commands: readonly CommandDeclaration[]): ToolbarButton[] {
  return placed(commands, (command) => command.toolbar).map(({ command, placement }) => ({
    id: placement.id,
    icon: command.icon,
    textKey: placement.textKey ?? command.textKey,
    command: command.id,
    isEasterEgg: placement.isEasterEgg ?? false,
    shownByDefault: placement.shownByDefault ?? false,
  }));
}

/** The toolbar a user gets before choosing, in catalogue order. */
export function defaultToolbarButtons(commands: readonly CommandDeclaration[]): string[] {
  return toolbarButtons(commands)
    .filter((entry) => entry.shownByDefault)
    .map((entry) => entry.id);
}

/** The buttons a user can choose: the easter-egg buttons only once unlocked. */
export function availableToolbarButtons(buttons: readonly ToolbarButton[], unlocked: boolean): ToolbarButton[] {
  return buttons.filter((entry) => unlocked || !entry.isEasterEgg);
}

/** The buttons to show for a stored list, in its order; unknown and unavailable ids are skipped. */
export function toolbarButtonsToShow(
  buttons: readonly ToolbarButton[],
  ids: readonly string[],
  unlocked: boolean,
): ToolbarButton[] {
  const available = availableToolbarButtons(buttons, unlocked);
  return ids.flatMap((id) => available.filter((entry) => entry.id === id));
}

export interface MenuEntry {
  id: string;
  textKey: DictionaryKey;
  icon: string;
  command: CommandId;
}

/** The overflow entries, the same in the mobile menu and the menu bar's More dropdown. */
export interface OverflowEntry extends Omit<MenuEntry, 'id'> {
  mobileId: string;
  desktopId: string;
}

export function overflowEntries(commands: readonly CommandDeclaration[]): OverflowEntry[] {
  return placed(commands, (command) => command.overflow).map(({ command, placement }) => ({
    mobileId: placement.mobileId,
    desktopId: placement.desktopId,
    textKey: placement.textKey ?? command.textKey,
    icon: command.icon,
    command: command.id,
  }));
}

/** The Edit dropdown of the menu bar. */
export function editEntries(commands: readonly CommandDeclaration[]): MenuEntry[] {
  return placed(commands, (command) => command.editMenu).map(({ command, placement }) => ({
    id: placement.id,
    textKey: command.textKey,
    icon: command.icon,
    command: command.id,
  }));
}

export interface MenuBarButton {
  id: string;
  command: CommandId;
  opensMenu: boolean;
}

/** The menu bar, left to right. */
export function menuBarButtons(commands: readonly CommandDeclaration[]): MenuBarButton[] {
  return placed(commands, (command) => command.menuBar).map(({ command, placement }) => ({
    id: placement.id,
    command: command.id,
    opensMenu: placement.opensMenu ?? false,
  }));
}

/** Controls of the page's own markup and the commands they run. */
export function pageControls(commands: readonly CommandDeclaration[]): { id: string; command: CommandId }[] {
  return commands.flatMap((command) => (command.controls ?? []).map((id) => ({ id, command: command.id })));
}
