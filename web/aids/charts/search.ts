// The picker's search: a template matches when its shown name, its description or one of its
// keywords contains the query, compared without case. Pure.

export interface Searchable {
  readonly shownName: string;
  readonly description: string;
  readonly keywords: readonly string[];
}

/** The entries matching `query` (trimmed); an empty query keeps them all. */
export function searchTemplates<T extends Searchable>(entries: readonly T[], query: string): T[] {
  const wanted = query.trim().toLowerCase();
  if (!wanted) return [...entries];
  return entries.filter((entry) =>
    [entry.shownName, entry.description, ...entry.keywords].some((text) => text.toLowerCase().includes(wanted)),
  );
}
