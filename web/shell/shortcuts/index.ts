// Keyboard shortcuts: the catalogue, the listener, the menu-bar labels and the settings rows.

import { DEFAULT_KEYBOARD_SHORTCUTS, resolveShortcuts } from './catalogue';
import { installShortcutListener } from './listener';
import { updateToolbarShortcutLabels } from './menuLabels';
import { collectShortcutSettings, renderShortcutSettings } from './settingsRows';
import { normalizeShortcut } from './shortcutText';

export { collectShortcutSettings, readShortcutInputs, renderShortcutSettings } from './settingsRows';
export { currentShortcuts, updateToolbarShortcutLabels } from './menuLabels';
export { DEFAULT_KEYBOARD_SHORTCUTS } from './catalogue';

export function installShortcuts(): void {
  Object.assign(window, {
    resolveKeyboardShortcuts: (settings: { keyboardShortcuts?: Record<string, unknown> } | null | undefined) =>
      resolveShortcuts(settings?.keyboardShortcuts),
    normalizeShortcut,
    installShortcutListener,
    updateToolbarShortcutLabels,
    renderShortcutSettings,
    collectShortcutSettings,
    defaultKeyboardShortcuts: { ...DEFAULT_KEYBOARD_SHORTCUTS },
  });
}
