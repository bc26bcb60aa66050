// Settings: the record, the settings dialog, the interface style and the debug console.

import { setDebugMode } from './debugConsole';
import { bindSettingsDialog, showSettingsDialog } from './dialog/settingsDialog';
import { buildSettingsDialog } from './dialog/layout';
import { bindUncertaintyUnlock } from './dialog/uncertaintyUnlock';
import { applyInterfaceMode, resolveInterfaceMode } from './interfaceMode';
import { loadUserSettings } from './store';

export type { UserSettings } from './record';

export function installSettings(): void {
  // The page is parsed when modules run, so the dialog exists before the first translation pass.
  buildSettingsDialog();
  Object.assign(window, {
    loadUserSettings,
    showSettingsDialog,
    bindSettingsDialog,
    bindUncertaintyUnlock,
    applyInterfaceMode,
    resolveInterfaceMode,
    setDebugMode,
  });
}
