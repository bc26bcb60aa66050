// The chart picker: Mermaid diagram templates and ECharts chart templates on two tabs, a search
// over the tab's templates, and the AI chart generator. The tab last used is shown again at the
// next opening of the same page.

import { el } from '../../shell/dom';
import { i18n } from '../../shell/i18n';
import { label } from '../../shell/i18n/lookup';
import { openChartDialog } from './chartDialog';
import { inLanguage } from './chartInput';
import { showAiChartGenerator } from './aiChartGenerator';
import { echartsCatalogue } from './echarts/catalogue';
import { showEChartsDataInput } from './echarts/echartsForm';
import { showMermaidForm } from './mermaid/mermaidForm';
import { MERMAID_TEMPLATES } from './mermaid/templates';
import { searchTemplates, type Searchable } from './search';
import { icon } from './chartDialog';

type Mode = 'echarts' | 'mermaid';

let mode: Mode = 'echarts';

interface Cell extends Searchable {
  readonly icon: string;
  readonly id: string;
  open(): void;
}

function mermaidCells(): Cell[] {
  return MERMAID_TEMPLATES.map((template) => ({
    id: template.nameKey,
    icon: template.icon,
    // A name such as "Class Diagram (UML)" shows without its remark.
    shownName: label(template.nameKey).split('(')[0]!.trim(),
    description: label(template.descriptionKey),
    keywords: template.keywords,
    open: () => showMermaidForm(template),
  }));
}

function echartsCells(): Cell[] {
  const english = i18n.getLanguage() === 'en';
  return echartsCatalogue(() => i18n.getLanguage()).map((template) => ({
    id: template.type,
    icon: /class="([^"]+)"/.exec(template.icon)?.[1] ?? 'fas fa-chart-bar',
    shownName: inLanguage(english ? 'en' : 'zh', [template.name, template.nameEn || template.name]),
    description: template.description,
    keywords: template.keywords,
    open: () => showEChartsDataInput(template),
  }));
}

/** Opens the picker on the tab last used (ECharts at the page's first opening). */
export function showChartPicker(): void {
  const grid = el('div', { className: 'chart-grid', attrs: { role: 'list' } });
  const search = el('input', {
    className: 'chart-search',
    attrs: { type: 'search', placeholder: label('searchChartTemplates') },
  });
  const tabs = (['echarts', 'mermaid'] as const).map((tab) =>
    el('button', {
      className: 'chart-tab',
      text: tab === 'echarts' ? 'ECharts' : 'Mermaid',
      attrs: { type: 'button', 'data-tab': tab },
    }),
  );

  const show = (): void => {
    for (const tab of tabs) tab.classList.toggle('active', tab.getAttribute('data-tab') === mode);
    const cells = searchTemplates(mode === 'echarts' ? echartsCells() : mermaidCells(), search.value);
    if (cells.length === 0) {
      grid.replaceChildren(
        el('div', {
          className: 'chart-empty',
          text: label(mode === 'echarts' ? 'noEchartsTemplates' : 'noMatchingCharts'),
        }),
      );
      return;
    }
    grid.replaceChildren(
      ...cells.map((cell) =>
        el(
          'button',
          {
            className: 'chart-cell',
            attrs: { type: 'button', role: 'listitem', 'data-template': cell.id },
            on: { click: cell.open },
          },
          [icon(cell.icon), el('span', { text: cell.shownName })],
        ),
      ),
    );
  };

  for (const tab of tabs) {
    tab.addEventListener('click', () => {
      mode = tab.getAttribute('data-tab') as Mode;
      show();
    });
  }
  search.addEventListener('input', show);
  const ai = el(
    'button',
    {
      className: 'chart-ai-button',
      attrs: { type: 'button', 'data-action': 'ai' },
      on: { click: showAiChartGenerator },
    },
    [icon('fas fa-magic'), ` ${label('aiGenerate')}`],
  );

  openChartDialog({
    className: 'chart-picker-modal',
    title: [label('insertChart')],
    body: [el('div', { className: 'chart-tabs' }, tabs), ai, search, grid],
  });
  show();
  search.focus();
}
