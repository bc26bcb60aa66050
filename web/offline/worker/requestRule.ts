// Which requests the offline worker answers, and how. Pure: the facts of a request in, a
// decision out, so the whole rule is checked without a browser.
//
// The worker keeps the page's own files so that a page loaded once starts again without a
// network. Everything the service answers for a user (the API, uploads, avatars, a user's
// files) and every request that is not for a file of the page stays with the browser, so no
// answer meant for one moment or one user is ever replayed from the cache.

/** The one cache the worker keeps; a new version's name drops the old one at activation. */
export const CACHE_NAMESPACE = 'md-editor-cache';
export const CACHE_NAME = `${CACHE_NAMESPACE}-stable-v1`;

/** The page's shell, kept for starting without a network, relative to the worker's address. */
export const SHELL_PATH = 'index.html';

const SERVICE_PATH_PREFIXES = ['/api/', '/uploads/', '/screenshots/', '/avatars/', '/user_files/'];
const FILE_DESTINATIONS = new Set(['script', 'style', 'image', 'font', 'manifest']);
const FILE_EXTENSIONS = /\.(?:js|mjs|css|png|jpg|jpeg|gif|webp|svg|ico|woff|woff2|ttf|otf|eot|json|txt)$/i;

export interface RequestFacts {
  method: string;
  url: string;
  /** "navigate" for a page load; any other mode otherwise. */
  mode: string;
  destination: string;
}

/**
 * - `file`: network first; an OK answer is kept, and the kept one answers when the network fails.
 * - `page`: a load of the page itself: network first, the kept shell only when the network fails.
 * - `browser`: not the worker's business.
 */
export type Handling = 'file' | 'page' | 'browser';

/**
 * How the worker answers `request`. `workerAddress` is the worker script's own address (its
 * origin and folder are the site's); `precached` holds the absolute addresses fetched at
 * installation, which count as the page's files even with a query (the text engine's files
 * carry their version as one).
 */
export function handlingOf(request: RequestFacts, workerAddress: string, precached: ReadonlySet<string>): Handling {
  if (request.method !== 'GET') return 'browser';
  const url = new URL(request.url);
  const worker = new URL(workerAddress);
  if (url.origin !== worker.origin) return 'browser';
  const path = url.pathname;
  if (SERVICE_PATH_PREFIXES.some((prefix) => path.startsWith(prefix)) || path.endsWith('/sw.js')) return 'browser';
  if (request.mode === 'navigate') return isShellPath(path, worker) ? 'page' : 'browser';
  url.hash = '';
  if (precached.has(url.href)) return 'file';
  if (url.search !== '') return 'browser';
  return FILE_DESTINATIONS.has(request.destination) || FILE_EXTENSIONS.test(path) ? 'file' : 'browser';
}

/** The page's own addresses: the site's folder and its index.html. Other pages of the site are not the shell. */
function isShellPath(path: string, worker: URL): boolean {
  const folder = new URL('./', worker).pathname;
  return path === folder || path === new URL(SHELL_PATH, worker).pathname;
}
