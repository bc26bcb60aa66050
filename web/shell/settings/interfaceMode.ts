// Interface style: the mobile layout (top buttons and bottom toolbar) or the desktop layout
// (menu bar), chosen by the setting or, in "auto", by the device.

import { isMobileUserAgent } from '../startup/environment';

export type InterfaceMode = 'mobile' | 'desktop';

/** "mobile" and "desktop" stand; "auto" and anything else follow the device. */
export function resolveInterfaceMode(uiMode: unknown, deviceIsMobile: boolean): InterfaceMode {
  if (uiMode === 'mobile' || uiMode === 'desktop') return uiMode;
  return deviceIsMobile ? 'mobile' : 'desktop';
}

// Set at start-up from the settings; the desktop style until then.
let current: InterfaceMode = 'desktop';

/** The interface style in force: "mobile" also lengthens the auto-save delay. */
export function interfaceMode(): InterfaceMode {
  return current;
}

/** Sets the interface style and the layout's body class. */
export function applyInterfaceMode(settings: { uiMode?: unknown } | null | undefined): void {
  const mode = resolveInterfaceMode(settings?.uiMode, isMobileUserAgent(navigator.userAgent));
  current = mode;
  document.body.classList.toggle('ui-mode-mobile', mode === 'mobile');
  document.body.classList.toggle('ui-mode-desktop', mode === 'desktop');
}
