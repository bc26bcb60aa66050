// Settings and theme: the settings' owner, the settings dialog, the interface style and the
// debug console.

import { buildSettingsDialog } from './dialog/layout';

export type { UserSettings } from './record';

/** Builds the settings dialog; the settings' owner is `store.ts`. */
export function installSettings(): void {
  // The page is parsed when modules run, so the dialog exists before the first translation pass.
  buildSettingsDialog();
}
