// Local storage that never throws: a blocked or full store reads as empty and ignores writes,
// because no start-up step may fail over a preference.

export function readStored(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeStored(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // Storage unavailable (private mode, quota): the value is simply not remembered.
  }
}

export function removeStored(key: string): void {
  try {
    window.localStorage.removeItem(key);
  } catch {
    // See writeStored.
  }
}

/** Parses a stored JSON value; a missing or damaged value gives the fallback. */
export function readStoredJson<T>(key: string, fallback: T, accept: (value: unknown) => boolean): T {
  const text = readStored(key);
  if (text === null) return fallback;
  try {
    const value: unknown = JSON.parse(text);
    return accept(value) ? (value as T) : fallback;
  } catch {
    return fallback;
  }
}
