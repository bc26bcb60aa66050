// How a name of the page's published surface reaches `window`: an operation is the imported
// function itself, a view is a getter onto the state's one owner (so a script always reads the
// current value and cannot replace it), a constant is a value the page made once.

type AnyFunction = (...args: never[]) => unknown;

export type SurfaceEntry =
  | { readonly kind: 'operation'; readonly call: AnyFunction }
  | { readonly kind: 'view'; readonly read: () => unknown }
  | { readonly kind: 'constant'; readonly value: unknown };

export type SurfaceTable = Readonly<Record<string, SurfaceEntry>>;

export const operation = (call: AnyFunction): SurfaceEntry => ({ kind: 'operation', call });
export const view = (read: () => unknown): SurfaceEntry => ({ kind: 'view', read });
export const constant = (value: unknown): SurfaceEntry => ({ kind: 'constant', value });

function descriptor(entry: SurfaceEntry): PropertyDescriptor {
  switch (entry.kind) {
    case 'operation':
      return { value: entry.call, enumerable: true };
    case 'constant':
      return { value: entry.value, enumerable: true };
    case 'view':
      return { get: entry.read, enumerable: true };
  }
}

/**
 * Defines every name of `table` on `target`, neither writable nor configurable: a script in the
 * page cannot put something of its own in place of an operation other scripts call.
 */
export function publish(target: object, table: SurfaceTable): void {
  for (const [name, entry] of Object.entries(table)) Object.defineProperty(target, name, descriptor(entry));
}
