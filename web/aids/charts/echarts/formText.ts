// How the ECharts templates read their form's raw texts: comma lists, number lists and lines of
// parts. Every reader counts what it returns against one chart's limit, so a pasted data set of
// a hundred thousand points is refused with a message instead of freezing the preview.

import {
  ChartInputError,
  MAX_CHART_POINTS,
  inLanguage,
  numberOr,
  tooManyEntries,
  type Bilingual,
  type Language,
} from '../chartInput';

export class FormText {
  private points = 0;

  constructor(
    private readonly values: Readonly<Record<string, string>>,
    readonly language: Language,
  ) {}

  private count(entries: number): void {
    this.points += entries;
    if (this.points > MAX_CHART_POINTS) throw tooManyEntries(this.language, this.points, MAX_CHART_POINTS);
  }

  say(words: Bilingual): string {
    return inLanguage(this.language, words);
  }

  refuse(words: Bilingual): ChartInputError {
    return new ChartInputError(this.say(words));
  }

  /** The data found, or the error saying that the field held none in the form asked for. */
  nonEmpty<T>(found: T[], field: Bilingual): T[] {
    if (found.length > 0) return found;
    throw this.refuse([`${field[0]}中没有符合格式的数据`, `${field[1]} holds no data in the format shown`]);
  }

  /** The field's text; a missing field reads as empty. */
  text(name: string): string {
    return this.values[name] ?? '';
  }

  /** The field split at commas, each part trimmed. */
  commaList(name: string): string[] {
    const parts = this.text(name).split(',');
    this.count(parts.length);
    return parts.map((part) => part.trim());
  }

  /** The field split at commas, each part read as a number (0 when it is not one). */
  numberList(name: string): number[] {
    const parts = this.text(name).split(',');
    this.count(parts.length);
    return parts.map((part) => numberOr(part));
  }

  /** A series' numbers; a series left empty is refused, since it would draw nothing. */
  series(name: string, label: Bilingual): number[] {
    if (this.text(name).trim() === '') throw this.refuse([`${label[0]}没有数据`, `${label[1]} has no data`]);
    return this.numberList(name);
  }

  /** The lines of the field that split at `separator` into at least `minimum` parts. */
  partLines(name: string, separator: string, minimum: number): string[][] {
    const found = this.text(name)
      .split('\n')
      .map((line) => line.split(separator))
      .filter((parts) => parts.length >= minimum);
    this.count(found.length);
    return found;
  }

  /** Every line of the field, blank ones included. */
  allLines(name: string): string[] {
    const found = this.text(name).split('\n');
    this.count(found.length);
    return found;
  }

  /** "name:value" lines as pairs, the name trimmed and the value a number (0 when it is not one). */
  pairs(name: string): { name: string; value: number }[] {
    return this.partLines(name, ':', 2).map(([label, value]) => ({ name: label!.trim(), value: numberOr(value) }));
  }

  /** The field read as a whole number, `fallback` when it does not start with one. */
  integer(name: string, fallback: number): number {
    return this.integerOf(this.text(name), fallback);
  }

  integerOf(part: string | undefined, fallback = 0): number {
    const parsed = Number.parseInt(part ?? '', 10);
    return Number.isFinite(parsed) ? parsed : fallback;
  }

  /** A part read as a number, `fallback` when it is not one. */
  number(part: string | undefined, fallback = 0): number {
    return numberOr(part, fallback);
  }

  /** Counts the nodes of a tree of `children` lists (parsed JSON) against the limit. */
  countNodes(nodes: readonly unknown[]): void {
    const waiting = [...nodes];
    while (waiting.length > 0) {
      const node = waiting.pop();
      this.count(1);
      const children = node && typeof node === 'object' ? (node as { children?: unknown }).children : undefined;
      if (Array.isArray(children)) waiting.push(...(children as unknown[]));
    }
  }

  /**
   * A flow's nodes and links as ECharts can draw them: it stops with an error of its own at a
   * node named twice or a link to a node that is not listed, so the form says which instead.
   */
  checkSankey(names: readonly string[], links: readonly { source: string; target: string }[]): void {
    const seen = new Set<string>();
    for (const name of names) {
      if (seen.has(name)) throw this.refuse([`节点“${name}”重复`, `The node "${name}" is listed twice`]);
      seen.add(name);
    }
    for (const link of links) {
      const missing = [link.source, link.target].find((name) => !seen.has(name));
      if (missing !== undefined) {
        throw this.refuse([
          `连接中的节点“${missing}”不在节点列表中`,
          `The link names "${missing}", which is not a node`,
        ]);
      }
    }
  }
}
