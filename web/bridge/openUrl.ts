// Opening an address outside the page when every host route has failed.

const WEB_SCHEMES = new Set(['http:', 'https:', 'mailto:', 'tel:']);

/**
 * Whether the page itself may open the address (in a new window or by navigating): web, mail and
 * phone addresses only. A script or file address from a document must never run in or replace
 * the application's page.
 */
export function isExternalWebAddress(url: string): boolean {
  try {
    return WEB_SCHEMES.has(new URL(url).protocol);
  } catch {
    return false;
  }
}

/**
 * Opens the address in a new browsing context that cannot reach back to this page. Returns
 * false when the platform gave no window (a blocked pop-up). The opener is cut after opening
 * instead of passing "noopener": with that feature the platform always answers null, which would
 * make the caller believe it failed and navigate the editor away from unsaved work.
 */
export function openDetachedWindow(url: string): boolean {
  const opened = window.open(url, '_blank');
  if (!opened) return false;
  try {
    opened.opener = null;
  } catch {
    // A cross-origin window may refuse the assignment; it was opened all the same.
  }
  return true;
}

/** Trims the address; an empty one fails with "URL is required". */
export function requireUrl(url: unknown): string {
  const trimmed = String(url ?? '').trim();
  if (!trimmed) throw new Error('URL is required');
  return trimmed;
}

/** A way of opening an address outside the page, tried in the order `openRoutes` gives. */
export type OpenRoute = 'hostCommand' | 'openerPlugin' | 'openerCommand' | 'pageWindow';

/**
 * The one order every opener of the page follows: the desktop program's own command (the host
 * lets page script open addresses only through it), the opener plug-in's call and its command
 * (shells that allow them), then, for web addresses only, a window of the page's own.
 */
export function openRoutes(shell: { invoke: boolean; openerPlugin: boolean }, address: string): OpenRoute[] {
  const routes: OpenRoute[] = [];
  if (shell.invoke) routes.push('hostCommand');
  if (shell.openerPlugin) routes.push('openerPlugin');
  if (shell.invoke) routes.push('openerCommand');
  if (isExternalWebAddress(address)) routes.push('pageWindow');
  return routes;
}
