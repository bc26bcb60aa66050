// Night mode: `window.nightMode`, the body class `night-mode` that switches every region's
// colours, the toggle's icon and the editor's theme.

import { showMessage } from '../messages/notices';
import { byId } from '../dom';
import { text } from '../i18n/lookup';
import { nightModeFor } from '../startup/environment';
import { writeStored } from '../storage';
import { applyEditorTheme } from './editorTheme';
import { syncThemeColor } from './themeColor';
import { STORAGE_KEYS } from '../storageKeys';

export const NIGHT_TOGGLE_STORAGE_KEY = STORAGE_KEYS.nightMode;

export function platformPrefersDark(): boolean {
  return window.matchMedia?.('(prefers-color-scheme: dark)').matches === true;
}

/** Night for the theme setting: "dark", or "system" while the platform prefers dark colours. */
export function nightModeOfTheme(themeMode: unknown): boolean {
  return nightModeFor(themeMode, platformPrefersDark());
}

/** Shows day or night on the page: body class and the toggle's sun or moon. */
export function showNightMode(night: boolean): void {
  document.body.classList.toggle('night-mode', night);
  const icon = byId('modeToggle')?.querySelector('i');
  if (icon) icon.className = night ? 'fas fa-sun' : 'fas fa-moon';
}

/**
 * Switches between day and night for this run. The theme setting stays as it is, so the next
 * start follows it again.
 */
export function toggleNightMode(): void {
  const night = !window.nightMode;
  window.nightMode = night;
  showNightMode(night);
  writeStored(NIGHT_TOGGLE_STORAGE_KEY, String(night));
  try {
    if (window.vditor) applyEditorTheme(window.vditor, night);
  } catch (error) {
    console.error('Failed to change the editor theme:', error);
  }
  syncThemeColor();
  showMessage(
    night ? text('switchedToNight', '已切换到夜间模式') : text('switchedToDay', '已切换到日间模式'),
    'success',
  );
}
