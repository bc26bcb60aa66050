// `window.echartsTemplates`: the ECharts templates in the shape scripts written against the page
// know (labels and defaults in the language of the page's first use, the option built in the
// language of the moment). The picker and the form dialog use the same entries.

import type { Language } from '../chartInput';
import { inLanguage } from '../chartInput';
import { labelText } from '../fields';
import {
  chartOption,
  ECHARTS_TEMPLATES,
  formFields,
  templateDescription,
  type ChartOption,
  type EChartsTemplateSpec,
} from './templates';

export interface PublishedField {
  readonly name: string;
  readonly label: string;
  readonly type: 'text' | 'textarea' | 'select';
  readonly defaultValue: string;
  readonly options?: readonly { readonly value: string; readonly label: string }[];
}

export interface EChartsTemplate {
  /** Markup of its Font Awesome icon. */
  readonly icon: string;
  readonly name: string;
  readonly nameEn: string;
  readonly keywords: readonly string[];
  readonly description: string;
  readonly type: string;
  readonly hasDataInput: true;
  readonly dataConfig: { readonly fields: readonly PublishedField[] };
  generateOption(values: Readonly<Record<string, string>>): ChartOption;
}

function published(spec: EChartsTemplateSpec, language: Language, current: () => Language): EChartsTemplate {
  const [zh, en] = spec.name;
  return Object.freeze({
    icon: `<i class="${spec.icon}"></i>`,
    name: zh,
    nameEn: en,
    keywords: Object.freeze(['echarts', ...spec.keywords]),
    description: templateDescription(spec, language),
    type: spec.type,
    hasDataInput: true as const,
    dataConfig: Object.freeze({
      fields: Object.freeze(
        formFields(spec).map((field) =>
          Object.freeze({
            name: field.name,
            label: labelText(field.label, language),
            type: field.type,
            defaultValue: inLanguage(language, field.defaultValue),
            ...(field.options
              ? {
                  options: field.options.map((option) => ({
                    value: option.value,
                    label: labelText(option.label, language),
                  })),
                }
              : {}),
          }),
        ),
      ),
    }),
    generateOption: (values: Readonly<Record<string, string>>) => chartOption(spec, values, current()),
  });
}

let catalogue: readonly EChartsTemplate[] | null = null;

/** The catalogue, built at its first use in the language then in force. */
export function echartsCatalogue(current: () => Language): readonly EChartsTemplate[] {
  catalogue ??= Object.freeze(ECHARTS_TEMPLATES.map((spec) => published(spec, current(), current)));
  return catalogue;
}

/** The template of a catalogue entry, found by its type tag (a script may hand in a copy). */
export function templateSpecOf(template: { readonly type?: unknown }): EChartsTemplateSpec | undefined {
  return ECHARTS_TEMPLATES.find((spec) => spec.type === template.type);
}
