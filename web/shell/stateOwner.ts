// One owner of a piece of the page's state: its current value, changed only by named changes that
// a pure function applies, and subscribers told of each change exactly once, in order.

export type StateListener<State, Change> = (next: State, previous: State, change: Change) => void;

export interface StateOwner<State, Change> {
  read(): State;
  /** Applies `change` and tells every subscriber; a change that alters nothing tells nobody. */
  dispatch(change: Change): State;
  /** Calls `listener` after every change; answers the function that stops it. */
  subscribe(listener: StateListener<State, Change>): () => void;
}

/** `name` prefixes the log line of a subscriber that fails, which never stops the others. */
export function createStateOwner<State, Change>(
  name: string,
  initial: State,
  apply: (state: State, change: Change) => State,
): StateOwner<State, Change> {
  let current = initial;
  const listeners = new Set<StateListener<State, Change>>();
  return {
    read: () => current,
    dispatch(change) {
      const previous = current;
      const next = apply(previous, change);
      if (next === previous) return next;
      current = next;
      for (const listener of [...listeners]) {
        try {
          listener(next, previous, change);
        } catch (error) {
          console.error(`[${name}] a subscriber failed:`, error);
        }
      }
      return next;
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
