// Light and dark: night mode, its toggle and the platform's theme colour.

import { toggleNightMode } from './nightMode';
import { syncThemeColor } from './themeColor';

export { nightModeOfTheme, showNightMode } from './nightMode';

export function installTheme(): void {
  Object.assign(window, { toggleNightMode, syncThemeColor });
}
