// The three forms a formula goes into the document in.

import type { DictionaryKey } from '../../shell/i18n/texts';

export type InsertionForm = 'latex' | 'inline' | 'block';

export const INSERTION_FORMS: readonly {
  readonly form: InsertionForm;
  readonly buttonKey: DictionaryKey;
  readonly doneKey: DictionaryKey;
}[] = [
  { form: 'latex', buttonKey: 'formulaInsertLatex', doneKey: 'formulaLatexInserted' },
  { form: 'inline', buttonKey: 'formulaInsertInline', doneKey: 'formulaInlineInserted' },
  { form: 'block', buttonKey: 'formulaInsertBlock', doneKey: 'formulaBlockInserted' },
];

/** The Markdown that puts `latex` into the document in `form`. */
export function formulaMarkdown(latex: string, form: InsertionForm): string {
  switch (form) {
    case 'latex':
      return latex;
    case 'inline':
      return `$${latex}$`;
    case 'block':
      // The last line break ends the block: without it the editor leaves its caret inside the
      // block and writes an empty line into the formula.
      return `$$\n${latex}\n$$\n`;
  }
}
