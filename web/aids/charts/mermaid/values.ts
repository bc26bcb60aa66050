// How a Mermaid form's controls become values, and how a template reads them back. A text area
// gives its non-blank lines, a select its value, a text input its comma-separated parts when it
// holds a comma and its text otherwise.

import {
  ChartInputError,
  MAX_DIAGRAM_ENTRIES,
  inLanguage,
  numberOr,
  singleLine,
  tooManyEntries,
  type Bilingual,
  type Language,
} from '../chartInput';

export type FieldValue = string | readonly string[];
export type FormValues = Readonly<Record<string, FieldValue>>;

export function collectValue(type: 'text' | 'textarea' | 'select', raw: string): FieldValue {
  if (type === 'textarea') return raw.split('\n').filter((line) => line.trim() !== '');
  if (type === 'text' && raw.includes(',')) return raw.split(',').map((part) => part.trim());
  return raw;
}

/** Reads the values of one form for one template, in the language the block is written in. */
export class TemplateValues {
  constructor(
    private readonly values: FormValues,
    readonly language: Language,
  ) {}

  say(words: Bilingual): string {
    return inLanguage(this.language, words);
  }

  /** The error for data the template cannot draw, in the block's language. */
  refuse(words: Bilingual): ChartInputError {
    return new ChartInputError(this.say(words));
  }

  /** A field as collected, undefined when the form lacks it. */
  raw(name: string): FieldValue | undefined {
    return this.values[name];
  }

  /** A field as one line of text: a list (a text input with commas) is joined again. */
  text(name: string): string {
    const value = this.values[name];
    if (value === undefined) return '';
    return singleLine(typeof value === 'string' ? value : value.join(', '));
  }

  /** A field as a list of entries: a text area's lines, or a single text as one entry. */
  list(name: string): string[] {
    const value = this.values[name];
    if (value === undefined) return [];
    const entries = typeof value === 'string' ? [value].filter((entry) => entry.trim() !== '') : [...value];
    if (entries.length > MAX_DIAGRAM_ENTRIES) throw tooManyEntries(this.language, entries.length, MAX_DIAGRAM_ENTRIES);
    return entries.map(singleLine);
  }

  /** A list that needs at least `minimum` entries, else the form says what is missing. */
  required(name: string, minimum: number, what: Bilingual): string[] {
    const entries = this.list(name);
    if (entries.length < minimum) {
      throw this.refuse([`请至少填写 ${minimum} 个${what[0]}`, `Enter at least ${minimum} ${what[1]}`]);
    }
    return entries;
  }

  /**
   * A series of numbers: a list (the field held commas) or a single text split at commas; a part
   * that is not a number counts 0. A field the form lacks gives `missing`; one holding no number
   * at all is refused, since an empty series draws nothing.
   */
  numbers(name: string, missing: readonly number[], seriesLabel: string): number[] {
    const value = this.values[name];
    if (value === undefined) return [...missing];
    const parts = typeof value === 'string' ? value.split(',') : [...value];
    if (parts.length > MAX_DIAGRAM_ENTRIES) throw tooManyEntries(this.language, parts.length, MAX_DIAGRAM_ENTRIES);
    if (parts.every((part) => part.trim() === '')) {
      throw this.refuse([`${seriesLabel}没有数值`, `${seriesLabel} has no values`]);
    }
    return parts.map((part) => numberOr(part));
  }
}
