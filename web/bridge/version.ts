// Version texts: normalising, parsing and ordering.

/** Trimmed first line without one leading "v"/"V"; missing or blank gives "". */
export function normalizeVersion(value: unknown): string {
  if (value === null || value === undefined) return '';
  const text = String(value).trim();
  if (!text) return '';
  const firstLine = text.split(/\r?\n/)[0]!.trim();
  return firstLine.replace(/^[vV]/, '');
}

/** One to four dot-separated groups of decimal digits as numbers, else null. */
export function versionParts(value: unknown): number[] | null {
  const text = normalizeVersion(value);
  if (!/^\d+(\.\d+){0,3}$/.test(text)) return null;
  return text.split('.').map(Number);
}

/**
 * Negative when a is older than b, 0 when equal, positive when newer. Numeric versions compare
 * part by part (a missing part counts as 0); anything else compares as text.
 */
export function compareVersions(a: unknown, b: unknown): number {
  const left = versionParts(a);
  const right = versionParts(b);
  if (left && right) {
    for (let i = 0; i < Math.max(left.length, right.length); i += 1) {
      const difference = (left[i] ?? 0) - (right[i] ?? 0);
      if (difference !== 0) return Math.sign(difference);
    }
    return 0;
  }
  const x = normalizeVersion(a);
  const y = normalizeVersion(b);
  if (x === y) return 0;
  return x < y ? -1 : 1;
}
