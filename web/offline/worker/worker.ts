// The offline worker, served as /sw.js. It keeps the page's files in one cache so that a page
// loaded once starts and edits its library without a network, while every answer still comes
// from the network whenever there is one: the cache only stands in when a fetch fails.

import { CACHE_NAME, CACHE_NAMESPACE, SHELL_PATH, handlingOf } from './requestRule';

declare const self: ServiceWorkerGlobalScope;
/** The page's files of this build, relative to this script; written in by the build. */
declare const __OFFLINE_PRECACHE__: readonly string[];

/** The build's hashed chunks live here; one not in this build's list is of an older build. */
const CHUNK_FOLDER = new URL('assets/', self.location.href).href;
const PRECACHED = new Set(__OFFLINE_PRECACHE__.map((path) => new URL(path, self.location.href).href));
const SHELL = new URL(SHELL_PATH, self.location.href).href;

const CLEAR_CACHE_STORAGE = 'CLEAR_CACHE_STORAGE';
const CLEAR_CACHE_ACK = 'CLEAR_CACHE_ACK';

// Everything the page needs to start is fetched now, fresh from the network (never from the
// browser's HTTP cache, which may hold an older build's shell), so that even the files the page
// loads only later (the text engine, features loaded on first use) are there offline.
async function precache(): Promise<void> {
  const cache = await caches.open(CACHE_NAME);
  await cache.addAll([...PRECACHED].map((address) => new Request(address, { cache: 'reload' })));
}

async function dropOlderCaches(): Promise<void> {
  const names = await caches.keys();
  await Promise.all(
    names.filter((name) => name.startsWith(CACHE_NAMESPACE) && name !== CACHE_NAME).map((name) => caches.delete(name)),
  );
  // Chunks are named by their content: each build adds new ones, which would pile up forever.
  const cache = await caches.open(CACHE_NAME);
  const stale = (await cache.keys()).filter(
    (request) => request.url.startsWith(CHUNK_FOLDER) && !PRECACHED.has(request.url),
  );
  await Promise.all(stale.map((request) => cache.delete(request)));
}

async function keep(key: Request | string, response: Response): Promise<void> {
  try {
    const cache = await caches.open(CACHE_NAME);
    await cache.put(key, response);
  } catch (error) {
    // A full disk or a partial answer (206) cannot be kept; the page got its answer anyway.
    console.warn('Offline cache write failed:', error);
  }
}

function networkError(): Response {
  return new Response('Network error happened', { status: 408, headers: { 'Content-Type': 'text/plain' } });
}

async function fileFromNetworkFirst(event: FetchEvent): Promise<Response> {
  try {
    const response = await fetch(event.request);
    if (response.ok && response.type === 'basic') event.waitUntil(keep(event.request, response.clone()));
    return response;
  } catch {
    const kept = await caches.match(event.request, { cacheName: CACHE_NAME });
    return kept ?? networkError();
  }
}

// The page itself always comes from the network while there is one; the kept shell (with the
// headers it was served with, its content security policy among them) only stands in for a
// failed load, so that reloading without a network still opens the library.
async function pageFromNetworkFirst(event: FetchEvent): Promise<Response> {
  try {
    const response = await fetch(event.request);
    const isPage = response.headers.get('Content-Type')?.startsWith('text/html') ?? false;
    if (response.ok && response.type === 'basic' && isPage) event.waitUntil(keep(SHELL, response.clone()));
    return response;
  } catch (error) {
    const shell = await caches.match(SHELL, { cacheName: CACHE_NAME });
    if (shell) return shell;
    throw error;
  }
}

async function clearAllCaches(port: MessagePort | undefined): Promise<void> {
  try {
    const names = await caches.keys();
    await Promise.all(names.map((name) => caches.delete(name)));
    port?.postMessage({ type: CLEAR_CACHE_ACK, ok: true });
  } catch (error) {
    const message = (error instanceof Error && error.message) || 'clear cache failed';
    port?.postMessage({ type: CLEAR_CACHE_ACK, ok: false, message });
  }
}

self.addEventListener('install', (event) => {
  void self.skipWaiting();
  event.waitUntil(precache());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(dropOlderCaches().then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  const data: unknown = event.data;
  if (typeof data !== 'object' || data === null || (data as { type?: unknown }).type !== CLEAR_CACHE_STORAGE) return;
  event.waitUntil(clearAllCaches(event.ports[0]));
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  const handling = handlingOf(request, self.location.href, PRECACHED);
  if (handling === 'file') event.respondWith(fileFromNetworkFirst(event));
  else if (handling === 'page') event.respondWith(pageFromNetworkFirst(event));
});
