// Night mode's one owner: whether the page shows night colours. The parts that draw it (the body
// class and the toggle's icon, the platform's theme colour, the editor's theme) subscribe and
// follow every change.

import { showMessage } from '../messages/notices';
import { byId } from '../dom';
import { text } from '../i18n/lookup';
import { nightModeFor } from '../startup/environment';
import { writeStored } from '../storage';
import { STORAGE_KEYS } from '../storageKeys';
import { applyThemeColor } from './themeColor';

let night = false;
const listeners = new Set<(night: boolean) => void>();

export function isNightMode(): boolean {
  return night;
}

/** Calls `listener` after every change of night mode; answers the unsubscribe. */
export function onNightModeChange(listener: (night: boolean) => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Sets night mode and tells every subscriber; setting the mode in force tells nobody. */
export function setNightMode(value: boolean): void {
  if (value === night) return;
  night = value;
  for (const listener of [...listeners]) {
    try {
      listener(value);
    } catch (error) {
      console.error('[night mode] a subscriber failed:', error);
    }
  }
}

export function platformPrefersDark(): boolean {
  return window.matchMedia?.('(prefers-color-scheme: dark)').matches === true;
}

/** Night for the theme setting: "dark", or "system" while the platform prefers dark colours. */
export function nightModeOfTheme(themeMode: unknown): boolean {
  return nightModeFor(themeMode, platformPrefersDark());
}

/** Shows day or night on the page: body class, the toggle's sun or moon, the platform's colour. */
function drawNightMode(value: boolean): void {
  document.body.classList.toggle('night-mode', value);
  const icon = byId('modeToggle')?.querySelector('i');
  if (icon) icon.className = value ? 'fas fa-sun' : 'fas fa-moon';
  applyThemeColor(value);
}

/** Applies the theme colour of the night mode in force. */
export function syncThemeColor(): void {
  applyThemeColor(night);
}

/**
 * Night mode as the theme setting gives it, drawn whatever the page showed before (its markup
 * starts in day colours), and drawn again at every change. Run once at start-up.
 */
export function startNightMode(themeMode: unknown): void {
  night = nightModeOfTheme(themeMode);
  drawNightMode(night);
  onNightModeChange(drawNightMode);
}

/**
 * Switches between day and night for this run. The theme setting stays as it is, so the next
 * start follows it again.
 */
export function toggleNightMode(): void {
  setNightMode(!night);
  writeStored(STORAGE_KEYS.nightMode, String(night));
  showMessage(
    night ? text('switchedToNight', '已切换到夜间模式') : text('switchedToDay', '已切换到日间模式'),
    'success',
  );
}
