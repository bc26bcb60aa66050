// The editor loads its Markdown engine and its renderers as classic scripts that each publish
// one global. A guard catches the global as it is published and wraps the library's operations
// before the editor first calls them.

/** Wraps a library's operations; answers false while they are not all there yet. */
export type Wrapper = (library: Record<string, unknown>) => boolean;

/**
 * Wraps the library published under `name` the first time it is read with its operations in
 * place: some libraries publish an empty object first and fill it afterwards, and some publish
 * a second copy later (the mind-map bundle brings its own KaTeX), which is wrapped again.
 */
export function guardGlobal(name: string, wrap: Wrapper): void {
  const globals = window as unknown as Record<string, unknown>;
  let current = globals[name];
  let wrapped = false;
  Object.defineProperty(window, name, {
    configurable: true,
    enumerable: true,
    get: () => {
      if (!wrapped && current && (typeof current === 'object' || typeof current === 'function')) {
        wrapped = wrap(current as Record<string, unknown>);
      }
      return current;
    },
    set: (value: unknown) => {
      current = value;
      wrapped = false;
    },
  });
}

/** The operation `name` of `library`, or null when it is not a function (yet). */
export function operation(library: Record<string, unknown>, name: string): ((...args: unknown[]) => unknown) | null {
  const found = library[name];
  return typeof found === 'function' ? (found as (...args: unknown[]) => unknown) : null;
}
