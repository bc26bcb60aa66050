// An ECharts template's data form: its fields, a live chart drawn from them on every input, and
// the insertion of the chart as a PNG image (or, when ECharts cannot be had, as a container that
// carries the option).

import { containerHtml } from '../../../shell/charts/containerOption';
import { loadECharts, type ChartInstance } from '../../../shell/charts/echartsLoader';
import { el } from '../../../shell/dom';
import { insertMarkdown } from '../../../shell/editor';
import { errorMessage } from '../../../shell/errors';
import { i18n } from '../../../shell/i18n';
import { label, text } from '../../../shell/i18n/lookup';
import { showMessage } from '../../../shell/messages/notices';
import { icon, openChartDialog } from '../chartDialog';
import { ChartInputError, inLanguage } from '../chartInput';
import { chartImage, imageMarkdown } from '../chartImage';
import { buildFormControls } from '../formControls';
import { templateSpecOf } from './catalogue';
import { chartOption, formFields, templateDescription, type ChartOption, type EChartsTemplateSpec } from './templates';

const FIRST_DRAW_DELAY_MS = 100;

/**
 * Opens the form of a template of `window.echartsTemplates` (found by its type tag); it closes
 * the picker and any other dialog of the module.
 */
export function showEChartsDataInput(template: { readonly type?: unknown }): void {
  const spec = templateSpecOf(template);
  if (!spec) {
    showMessage(text('failedToLoadEchartsTemplates', 'ECharts 模板加载失败'), 'error');
    return;
  }
  openForm(spec);
}

function openForm(spec: EChartsTemplateSpec): void {
  const language = i18n.getLanguage();
  const controls = buildFormControls(formFields(spec), language);
  const canvas = el('div', { className: 'chart-preview-canvas' });
  const problem = el('div', { className: 'chart-preview-error', attrs: { role: 'status' } });
  const insert = el('button', {
    className: 'chart-button primary',
    text: label('insert'),
    attrs: { type: 'button', 'data-action': 'insert' },
  });
  let chart: ChartInstance | null = null;
  let closed = false;

  const option = (): ChartOption => chartOption(spec, controls.read(), i18n.getLanguage());

  /** Draws the form's chart; answers whether the preview shows it. */
  const draw = async (): Promise<boolean> => {
    controls.showSeriesUpTo('seriesCount', 'series');
    try {
      const built = option();
      problem.textContent = '';
      const echarts = await loadECharts();
      if (closed) return false;
      chart ??= echarts.init(canvas);
      chart.setOption(built, true);
      return true;
    } catch (error) {
      // Data the form cannot draw is said in the form; anything else is a fault worth logging.
      if (!(error instanceof ChartInputError)) console.error('Chart preview failed:', error);
      problem.textContent = `${label('chartPreviewError')}${errorMessage(error)}`;
      return false;
    }
  };

  const close = (): void => {
    closed = true;
    chart?.dispose();
    chart = null;
  };

  insert.addEventListener('click', () => void insertFromForm());

  async function insertFromForm(): Promise<void> {
    let built: ChartOption;
    try {
      built = option();
    } catch (error) {
      showMessage(`${text('insertChartFailed', '插入图表失败')}: ${errorMessage(error)}`, 'error');
      return;
    }
    try {
      const drawn = chart !== null || (await draw());
      const title = controls.read().title || 'Chart';
      let markdown: string;
      try {
        if (!drawn) throw new Error('no preview');
        const size = canvas.getBoundingClientRect();
        markdown = imageMarkdown(title, chartImage(await loadECharts(), built, size.width || 600, 300));
      } catch (error) {
        console.error('Chart image failed, inserting its container:', error);
        markdown = containerHtml(spec.type, built);
      }
      insertMarkdown(markdown);
      showMessage(text('chartInserted', '图表已插入'), 'success');
    } catch (error) {
      console.error('Chart insertion failed:', error);
      showMessage(`${text('insertChartFailed', '插入图表失败')}: ${errorMessage(error)}`, 'error');
    }
    dialog.close();
  }

  const form = el('form', { attrs: { novalidate: true } }, controls.rows);
  form.addEventListener('input', () => void draw());
  form.addEventListener('change', () => void draw());
  form.addEventListener('submit', (event) => event.preventDefault());

  const dialog = openChartDialog({
    className: 'echarts-picker-modal',
    title: [icon(spec.icon), ' ', inLanguage(language, spec.name)],
    body: [
      el('p', { className: 'chart-form-description', text: templateDescription(spec, language) }),
      form,
      el('div', { className: 'chart-preview' }, [el('strong', { text: label('preview') }), canvas, problem]),
      el('div', { className: 'chart-actions' }, [insert]),
    ],
    onClose: close,
  });
  controls.showSeriesUpTo('seriesCount', 'series');
  setTimeout(() => void draw(), FIRST_DRAW_DELAY_MS);
}
