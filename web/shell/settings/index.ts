// Settings and theme: the settings' owner, the settings dialog, the interface style and the
// debug console.

import { isNightMode } from '../theme/nightMode';
import { buildSettingsDialog } from './dialog/layout';
import { settingsState } from './store';

export type { UserSettings } from './record';

/**
 * Builds the dialog and publishes read-only views of the settings and of night mode for scripts
 * outside the page; page code asks their owners.
 */
export function installSettings(): void {
  // The page is parsed when modules run, so the dialog exists before the first translation pass.
  buildSettingsDialog();
  Object.defineProperties(window, {
    userSettings: { get: settingsState, configurable: true, enumerable: true },
    nightMode: { get: isNightMode, configurable: true, enumerable: true },
  });
}
