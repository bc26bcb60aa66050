// What the chart templates share: texts in two languages, the error a form's data earns, and the
// limits that keep a pasted data set from freezing the live preview. Pure: no DOM, no window.

import type { Language } from '../../shell/i18n/i18n';

export type { Language };

/** A text in both interface languages, Chinese first as in the dictionary. */
export type Bilingual = readonly [zh: string, en: string];

export function inLanguage(language: Language, [zh, en]: Bilingual): string {
  return language === 'en' ? en : zh;
}

/** Form data a template cannot draw; the message is for the user, in the interface language. */
export class ChartInputError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'ChartInputError';
  }
}

/**
 * Entries one list of a Mermaid template may hold. Mermaid lays a diagram out in the page's
 * thread; far beyond this it takes seconds per keystroke or stops at its own text limit.
 */
export const MAX_DIAGRAM_ENTRIES = 1000;

/** Data points one ECharts chart may hold, so that every keystroke can redraw the preview. */
export const MAX_CHART_POINTS = 10000;

export function tooManyEntries(language: Language, count: number, limit: number): ChartInputError {
  return new ChartInputError(
    language === 'en'
      ? `Too many values (${count}); a chart here takes at most ${limit}`
      : `数据过多（${count} 个），此处的图表最多 ${limit} 个`,
  );
}

/** A number read from form text, 0 when it is not a finite number ("NaN", "Infinity", "abc"). */
export function numberOr(textValue: string | undefined, fallback = 0): number {
  const parsed = Number.parseFloat(textValue ?? '');
  return Number.isFinite(parsed) ? parsed : fallback;
}

/** A number written in its shortest decimal form, without binary noise (1.2 × 180 is 216). */
export function shortestDecimal(value: number): string {
  return String(Number(value.toPrecision(12)));
}

/** Line breaks in one field's value would end the line the template writes it into. */
export function singleLine(value: string): string {
  return value.replace(/[\r\n]+/g, ' ');
}
