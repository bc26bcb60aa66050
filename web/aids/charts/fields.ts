// The form fields of the chart templates, Mermaid and ECharts alike: what each control is, its
// label and its default in both languages. Pure; the dialogs build the controls from these.

import { dictionaryText, fillPlaceholders } from '../../shell/i18n/i18n';
import type { DictionaryKey } from '../../shell/i18n/texts';
import { inLanguage, type Bilingual, type Language } from './chartInput';

/** A dictionary key (with the number put in for "{name}"), or a text in both languages. */
export type FieldLabel = { readonly key: DictionaryKey; readonly name?: string } | Bilingual;

export interface FieldOption {
  readonly value: string;
  readonly label: FieldLabel;
}

export interface FieldSpec {
  readonly name: string;
  readonly label: FieldLabel;
  readonly type: 'text' | 'textarea' | 'select';
  /** A text area's lines are joined by line feeds. */
  readonly defaultValue: Bilingual;
  readonly placeholder?: Bilingual;
  readonly options?: readonly FieldOption[];
}

export function labelText(label: FieldLabel, language: Language): string {
  if (!('key' in label)) return inLanguage(language, label);
  const written = dictionaryText(language, label.key) ?? label.key;
  return label.name === undefined ? written : fillPlaceholders(written, { name: label.name });
}

/** The same text in both languages. */
export const both = (value: string): Bilingual => [value, value];

/** Lines of a text area's default, in both languages. */
export const lines = (zh: readonly string[], en: readonly string[] = zh): Bilingual => [zh.join('\n'), en.join('\n')];

/** A select offering 1 to 5, for the number of series a chart draws. */
export function countOptions(): FieldOption[] {
  return ['1', '2', '3', '4', '5'].map((value) => ({ value, label: both(value) }));
}

/**
 * The series a field belongs to when its name is the prefix, a number and more ("line3Name"
 * is series 3 of "line"); null for any other field.
 */
export function seriesNumberOf(fieldName: string, prefix: string): number | null {
  const match = new RegExp(`^${prefix}(\\d+)`).exec(fieldName);
  return match ? Number(match[1]) : null;
}

/** Whether a field is shown when the form's series count is `count`. */
export function isSeriesFieldShown(fieldName: string, prefix: string, count: number): boolean {
  const number = seriesNumberOf(fieldName, prefix);
  return number === null || number <= count;
}
