// The mind-map renderer (markmap) turns a Markdown outline into a tree whose node texts are
// HTML it draws with `innerHTML`, headings and list items with their inline HTML included. The
// tree passes the page's sanitizer when it is handed to the view, node by node. Markmap also
// loads helper scripts and styles from a public CDN when a node uses a formula or code; only
// those served by the page itself are loaded.

import { sanitizeHtml } from '../sanitizer';
import { operation } from './globals';

interface MindMapNode {
  content?: unknown;
  children?: unknown;
}

function sanitizeTree(root: unknown): void {
  const pending = [root];
  for (let node = pending.pop(); node !== undefined; node = pending.pop()) {
    if (!node || typeof node !== 'object') continue;
    const entry = node as MindMapNode;
    if (typeof entry.content === 'string') entry.content = sanitizeHtml(entry.content);
    if (Array.isArray(entry.children)) pending.push(...entry.children);
  }
}

/** Whether an asset markmap wants to load comes from the page's own origin. */
function isOwnAsset(asset: unknown): boolean {
  const data = (asset as { data?: { src?: unknown; href?: unknown } } | null)?.data;
  const address = data?.src ?? data?.href;
  if (typeof address !== 'string') return false;
  try {
    return new URL(address, document.baseURI).origin === window.location.origin;
  } catch {
    return false;
  }
}

function ownAssetsOnly(markmap: Record<string, unknown>, name: 'loadJS' | 'loadCSS'): void {
  const load = operation(markmap, name);
  if (!load) return;
  markmap[name] = (assets: unknown, ...rest: unknown[]) =>
    load.call(markmap, Array.isArray(assets) ? assets.filter(isOwnAsset) : [], ...rest);
}

export function guardMarkmap(markmap: Record<string, unknown>): boolean {
  const view = markmap.Markmap as { prototype?: Record<string, unknown> } | undefined;
  const setData = view?.prototype ? operation(view.prototype, 'setData') : null;
  if (!view?.prototype || !setData || !operation(markmap, 'loadJS') || !operation(markmap, 'loadCSS')) return false;
  view.prototype.setData = function setSanitizedData(this: unknown, data: unknown, ...rest: unknown[]) {
    sanitizeTree(data);
    return setData.call(this, data, ...rest);
  };
  ownAssetsOnly(markmap, 'loadJS');
  ownAssetsOnly(markmap, 'loadCSS');
  return true;
}
