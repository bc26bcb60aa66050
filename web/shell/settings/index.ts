// Settings: the record, the settings dialog, the interface style and the debug console.

import { buildSettingsDialog } from './dialog/layout';

export type { UserSettings } from './record';

export function installSettings(): void {
  // The page is parsed when modules run, so the dialog exists before the first translation pass.
  buildSettingsDialog();
}
