// The theme colour the platform paints around the page (browser bar, window frame, system bars).

import { desktopBridge } from '../../bridge/hostBridge';
import { shellCurrentWindow } from '../../bridge/shellInterface';

const NIGHT_COLOUR = '#0f172a';
const DAY_COLOUR = '#f3f4f6';

function themeColorMeta(): HTMLMetaElement {
  let meta = document.querySelector<HTMLMetaElement>('meta[name="theme-color"]');
  if (!meta) {
    meta = document.createElement('meta');
    meta.name = 'theme-color';
    document.head.appendChild(meta);
  }
  return meta;
}

/** Applies the colour of night or day; the platform's own calls may fail unnoticed. */
export function applyThemeColor(night: boolean): void {
  themeColorMeta().content = night ? NIGHT_COLOUR : DAY_COLOUR;
  try {
    void shellCurrentWindow()
      ?.setTheme?.(night ? 'dark' : 'light')
      ?.catch(() => {});
  } catch {
    // A shell without window themes keeps its own.
  }
  try {
    void desktopBridge()
      ?.syncAndroidSystemUi(night)
      .catch(() => {});
  } catch {
    // Nothing to follow on a desktop system.
  }
}
