// One labelled control per template field (a 4-row text area, a select or a text input), shared
// by the Mermaid and the ECharts forms, with the numbered series fields shown up to the count.

import { el } from '../../shell/dom';
import { inLanguage, type Language } from './chartInput';
import { isSeriesFieldShown, labelText, type FieldSpec } from './fields';

type Control = HTMLInputElement | HTMLTextAreaElement | HTMLSelectElement;

export interface FormControls {
  /** The labelled rows, in the fields' order. */
  readonly rows: HTMLElement[];
  /** Each control's raw text by field name. */
  read(): Record<string, string>;
  /** Shows the series fields up to the count field's value and hides the rest; no count, no change. */
  showSeriesUpTo(countField: string, prefix: string): void;
}

function control(field: FieldSpec, language: Language): Control {
  const attrs = { name: field.name, placeholder: field.placeholder ? inLanguage(language, field.placeholder) : null };
  const value = inLanguage(language, field.defaultValue);
  if (field.type === 'textarea') {
    const area = el('textarea', { attrs: { ...attrs, rows: 4 } });
    area.value = value;
    return area;
  }
  if (field.type === 'select') {
    const select = el(
      'select',
      { attrs: { name: field.name } },
      (field.options ?? []).map((option) =>
        el('option', { text: labelText(option.label, language), attrs: { value: option.value } }),
      ),
    );
    select.value = value;
    return select;
  }
  const input = el('input', { attrs: { ...attrs, type: 'text' } });
  input.value = value;
  return input;
}

export function buildFormControls(fields: readonly FieldSpec[], language: Language): FormControls {
  const controls = new Map<string, Control>();
  const rows = new Map<string, HTMLElement>();
  for (const field of fields) {
    const input = control(field, language);
    const id = `chartField-${field.name}`;
    input.id = id;
    controls.set(field.name, input);
    rows.set(
      field.name,
      el('div', { className: 'chart-field', attrs: { 'data-field': field.name } }, [
        el('label', { text: labelText(field.label, language), attrs: { for: id } }),
        input,
      ]),
    );
  }
  return {
    rows: [...rows.values()],
    read: () => Object.fromEntries([...controls].map(([name, input]) => [name, input.value])),
    showSeriesUpTo(countField, prefix) {
      // A form without the count (the radar's two fixed series) shows all its series.
      const counter = controls.get(countField);
      if (!counter) return;
      const count = Number.parseInt(counter.value, 10) || 1;
      for (const [name, row] of rows) row.hidden = !isSeriesFieldShown(name, prefix, count);
    },
  };
}
