// What a feature declares about itself, in one place of its own folder: its commands, where each
// appears (bottom toolbar, menus, the page's own controls, a keyboard shortcut, the slash
// panel's actions), and the loader of its module when that module loads on first use. Orders
// are ranks within one placement: lower comes first, and gaps leave room for later commands.

import type { DictionaryKey } from '../i18n';
import type { CommandId } from './commandId';
import type { FeatureOperation, FeatureOperations } from './operations';

export interface ToolbarPlacement {
  /** The rendered button's element id, also what the settings record stores. */
  id: string;
  order: number;
  /** The button's label when it differs from the command's. */
  textKey?: DictionaryKey;
  /** Part of the toolbar a user gets before choosing. */
  shownByDefault?: boolean;
  /** Offered only after the unlock gesture of the settings dialog. */
  isEasterEgg?: boolean;
}

/** An entry of both overflow menus: the mobile menu and the menu bar's More dropdown. */
export interface OverflowPlacement {
  mobileId: string;
  desktopId: string;
  order: number;
  textKey?: DictionaryKey;
}

export interface EditMenuPlacement {
  id: string;
  order: number;
}

/** A button of the desktop menu bar; its label carries the shortcut's suffix. */
export interface MenuBarPlacement {
  id: string;
  order: number;
  textKey: DictionaryKey;
  /** The button opens a dropdown (an ARIA hint for assistive technology). */
  opensMenu?: boolean;
}

export interface ShortcutPlacement {
  /** The key of the settings record's shortcut map: it must never change once shipped. */
  id: string;
  /** Label of the settings row. */
  textKey: DictionaryKey;
  defaultValue: string;
  /** Matching order: the first action bound to a pressed shortcut wins. */
  order: number;
}

export interface CommandDeclaration {
  id: CommandId;
  textKey: DictionaryKey;
  icon: string;
  run: () => unknown;
  toolbar?: ToolbarPlacement;
  overflow?: OverflowPlacement;
  editMenu?: EditMenuPlacement;
  menuBar?: MenuBarPlacement;
  /** Controls of the page's own markup (the mobile top bar, the file list) that run it. */
  controls?: readonly string[];
  shortcut?: ShortcutPlacement;
  /** Action ids of the slash panel's catalogue that run this command. */
  slashActions?: readonly string[];
}

export interface FeatureDeclaration {
  name: string;
  commands: readonly CommandDeclaration[];
  /** Operations the feature's module provides; without `load` the feature is not built yet. */
  operations?: readonly FeatureOperation[];
  /**
   * Imports the feature's module on first use and answers its operations. Absent while the
   * feature is not in this build: its commands still appear and say they are not available.
   */
  load?: () => Promise<Partial<FeatureOperations>>;
}

/** Checks a declaration's shape where it is written. */
export function defineFeature(feature: FeatureDeclaration): FeatureDeclaration {
  return feature;
}
