// Path arithmetic of the library, answered by the text engine so that every part of the page
// splits and joins paths the same way.

export interface PathOperations {
  normalize(path: string): string;
  parent(path: string): string;
  base(path: string): string;
}

/** The engine's path operations; they throw while the engine is not ready. */
export function enginePaths(): PathOperations {
  const gateway = window.wasmTextEngineGateway;
  if (!gateway) throw new Error('wasm text engine gateway unavailable');
  return {
    normalize: (path) => gateway.normalizePath(path),
    parent: (path) => gateway.parentPath(path),
    base: (path) => gateway.basenamePath(path),
  };
}

/** The path of `name` inside `folder` ("" is the root). */
export function joinPath(folder: string, name: string): string {
  return folder ? `${folder}/${name}` : name;
}

/** True when `path` is `prefix` itself or lies below it. */
export function isAtOrBelow(path: string, prefix: string): boolean {
  return path === prefix || path.startsWith(`${prefix}/`);
}

/** `path` with its leading `from` replaced by `to` (for paths at or below `from`). */
export function replacePrefix(path: string, from: string, to: string): string {
  return isAtOrBelow(path, from) ? to + path.slice(from.length) : path;
}
