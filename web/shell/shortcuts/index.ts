// Keyboard shortcuts: the catalogue, the listener, the menu-bar labels and the settings rows.

export { collectShortcutSettings, readShortcutInputs, renderShortcutSettings } from './settingsRows';
export { currentShortcuts, setToolbarLabel, updateToolbarShortcutLabels } from './menuLabels';
export { defaultKeyboardShortcuts } from './catalogue';
