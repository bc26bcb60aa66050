// A Mermaid template's data form: its fields, the generated block shown as text (and drawn) on
// every input, and the insertion of the block at the editor's caret.

import { el } from '../../../shell/dom';
import { errorMessage } from '../../../shell/errors';
import { i18n } from '../../../shell/i18n';
import { label, text } from '../../../shell/i18n/lookup';
import { showMessage } from '../../../shell/messages/notices';
import { icon, openChartDialog } from '../chartDialog';
import { buildFormControls } from '../formControls';
import { insertChart } from '../insertion';
import { drawDiagram } from './diagramPreview';
import { mermaidBlock, mermaidBody, type MermaidTemplate } from './templates';
import { collectValue, type FormValues } from './values';

/** How long typing must pause before the diagram is drawn again; the text follows every key. */
const DRAW_PAUSE_MS = 300;

/** Opens the form of `template`; it closes the picker and any other dialog of the module. */
export function showMermaidForm(template: MermaidTemplate): void {
  const language = i18n.getLanguage();
  const controls = buildFormControls(template.fields, language);
  const code = el('pre', { className: 'chart-preview-code' });
  const diagram = el('div', { className: 'chart-preview-diagram' });
  const insert = el('button', {
    className: 'chart-button primary',
    text: label('insertChart'),
    attrs: { type: 'button', 'data-action': 'insert' },
  });
  let drawing = 0;
  let drawTimer: ReturnType<typeof setTimeout> | undefined;

  const values = (): FormValues => {
    const raw = controls.read();
    return Object.fromEntries(
      template.fields.map((field) => [field.name, collectValue(field.type, raw[field.name] ?? '')]),
    );
  };

  const refresh = (): void => {
    if (template.series) controls.showSeriesUpTo(template.series.countField, template.series.prefix);
    const current = ++drawing;
    clearTimeout(drawTimer);
    try {
      const body = mermaidBody(template, values(), language);
      code.textContent = mermaidBlock(body);
      drawTimer = setTimeout(() => void drawDiagram(body, diagram, () => current === drawing), DRAW_PAUSE_MS);
    } catch (error) {
      code.textContent = `${label('chartPreviewError')}${errorMessage(error)}`;
      diagram.replaceChildren();
    }
  };

  insert.addEventListener('click', () => {
    let block: string;
    try {
      block = mermaidBlock(mermaidBody(template, values(), language));
    } catch (error) {
      showMessage(`${text('failedToGenerateChart', '生成图表失败')}: ${errorMessage(error)}`, 'error');
      return;
    }
    void insertChart(block).finally(() => dialog.close());
  });

  const form = el('form', { attrs: { novalidate: true } }, controls.rows);
  form.addEventListener('input', refresh);
  form.addEventListener('change', refresh);
  form.addEventListener('submit', (event) => event.preventDefault());

  const dialog = openChartDialog({
    className: 'mermaid-form-modal',
    title: [icon(template.icon), ' ', label(template.nameKey)],
    body: [
      el('p', { className: 'chart-form-description', text: label(template.descriptionKey) }),
      form,
      el('div', { className: 'chart-preview' }, [el('strong', { text: label('preview') }), code, diagram]),
      el('div', { className: 'chart-actions' }, [insert]),
    ],
    onClose: () => clearTimeout(drawTimer),
  });
  refresh();
}
