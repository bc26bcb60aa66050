// Finding the engine's module files. Every address carries the artifact version tag so that a
// new build is never answered from a cache.

/** Bumped whenever the engine's interface changes. */
export const ARTIFACT_VERSION_TAG = 'v420';

const DEFAULT_LOADER_PATHS = ['./wasm_text_engine/text_engine.js', './wasm_text_engine/dist/text_engine.js'];

/** Adds the version tag as parameter `v` unless the address already has one. */
export function withVersionTag(address: string, base: string): string {
  const url = new URL(address, base);
  if (!url.searchParams.has('v')) url.searchParams.set('v', ARTIFACT_VERSION_TAG);
  return url.href;
}

/** The loader addresses to try, in order. */
export function loaderCandidates(modulePath: string | undefined, pageAddress: string): string[] {
  const paths = modulePath ? [modulePath] : DEFAULT_LOADER_PATHS;
  return paths.map((path) => withVersionTag(path, pageAddress));
}

/** The loader's locateFile: files resolve against the loader's folder and carry the tag. */
export function locateFileFor(loaderAddress: string): (path: string, prefix?: string) => string {
  return (path, prefix) => {
    const resolved = new URL(path, prefix || loaderAddress);
    if (resolved.protocol === 'file:') return resolved.href;
    return withVersionTag(resolved.href, loaderAddress);
  };
}

/** The first candidate that answers OK with something other than an HTML page, or null. */
export async function findLoader(candidates: string[]): Promise<string | null> {
  for (const candidate of candidates) {
    try {
      const response = await fetch(candidate, { method: 'GET', cache: 'no-store' });
      const type = response.headers.get('content-type') ?? '';
      // Only the answer's status and type matter; the module itself is imported afterwards.
      void response.body?.cancel().catch(() => {});
      if (response.ok && !type.includes('text/html')) return candidate;
    } catch {
      // Unreachable candidate: try the next one.
    }
  }
  return null;
}
