// Opening an address outside the page, decided once for window.electron and
// window.nativeFileOps alike: the routes of openRoutes, in order, until one works.

import { isExternalWebAddress, openDetachedWindow, openRoutes, requireUrl, type OpenRoute } from './openUrl';
import { OPENER_OPEN_URL_COMMAND, isDesktopProgram, shellInvoke, shellOpenUrl } from './shellInterface';

async function tryRoute(route: OpenRoute, address: string): Promise<boolean> {
  const invoke = shellInvoke();
  const openUrl = shellOpenUrl();
  switch (route) {
    case 'hostCommand':
      await invoke?.('open_external_url', { url: address });
      return true;
    case 'openerPlugin':
      await openUrl?.(address);
      return true;
    case 'openerCommand':
      await invoke?.(OPENER_OPEN_URL_COMMAND, { url: address });
      return true;
    case 'pageWindow':
      return openDetachedWindow(address);
  }
}

/** A blocked pop-up in a browser: a link click, then the page itself goes to the address. */
function leaveForAddress(address: string): void {
  const link = document.createElement('a');
  link.href = address;
  link.target = '_blank';
  link.rel = 'noopener noreferrer';
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  setTimeout(() => link.remove(), 120);
  window.location.href = address;
}

/**
 * Opens the address. Throws "URL is required" for an empty one, "Unsupported URL" when no route
 * of the desktop program took it and it is no web address, and "Failed to open URL" when the
 * desktop program's page got no window (the page is the application and never navigates away).
 */
export async function openAddress(url: unknown): Promise<void> {
  const address = requireUrl(url);
  const routes = openRoutes({ invoke: shellInvoke() !== null, openerPlugin: shellOpenUrl() !== null }, address);
  for (const route of routes) {
    try {
      if (await tryRoute(route, address)) return;
    } catch {
      // Next route.
    }
  }
  if (!isExternalWebAddress(address)) throw new Error('Unsupported URL');
  if (isDesktopProgram()) throw new Error('Failed to open URL');
  leaveForAddress(address);
}
