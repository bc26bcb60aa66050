// The picker's search: a substring match over each item's label, LaTeX and keywords, in
// catalogue order. It runs on every keystroke, so it only compares strings already in memory.

import type { FormulaCategory, FormulaItem } from './catalogue';

/** The picker keeps a query to its first 10 characters. */
export const QUERY_LENGTH = 10;

/** What the search field holds once cut to its length; the field itself allows a little more. */
export function cutQuery(typed: string): string {
  const characters = Array.from(typed);
  return characters.length > QUERY_LENGTH ? characters.slice(0, QUERY_LENGTH).join('') : typed;
}

/** The query a field's text stands for: trimmed and lower-cased; empty means no search. */
export function normaliseQuery(typed: string): string {
  return typed.trim().toLowerCase();
}

// Each item's label, LaTeX and keywords lower-cased once, not on every keystroke.
const haystacks = new WeakMap<FormulaItem, readonly string[]>();

function haystackOf(item: FormulaItem): readonly string[] {
  let haystack = haystacks.get(item);
  if (!haystack) {
    haystack = [item.display, item.latex, ...item.keywords].map((part) => part.toLowerCase());
    haystacks.set(item, haystack);
  }
  return haystack;
}

function matches(item: FormulaItem, query: string): boolean {
  return haystackOf(item).some((part) => part.includes(query));
}

/** Every item matching `query` (already normalised), category by category; no ranking. */
export function searchFormulas(catalogue: readonly FormulaCategory[], query: string): FormulaItem[] {
  if (!query) return [];
  const found: FormulaItem[] = [];
  for (const category of catalogue) {
    for (const item of category.items) if (matches(item, query)) found.push(item);
  }
  return found;
}
