// The AI chart generator: a sentence goes to the service's /ai/chart, the model's answer comes
// back as a Mermaid block that the dialog shows as text and inserts as Markdown. The answer is
// data: it is never put into the page as markup, and in the document the editor renders it
// through the page's sanitizer like anything typed.

import { AnswerShapeError, callService, currentUser, ENDPOINTS, type ServiceResult } from '../../documents/api';
import { callWithoutRenewal } from '../../documents/api/requests';
import { el } from '../../shell/dom';
import { i18n } from '../../shell/i18n';
import { label, text } from '../../shell/i18n/lookup';
import { showMessage } from '../../shell/messages/notices';
import { icon, openChartDialog } from './chartDialog';
import { insertChart } from './insertion';

const EXAMPLE_KEYS = ['chartExample1', 'chartExample2', 'chartExample3', 'chartExample4'] as const;

/** A signed-in user asks with the session's token (renewed when it expired); a guest without one. */
function requestChart(description: string): Promise<ServiceResult<string>> {
  const fields = { description, chartType: 'mermaid', language: i18n.getLanguage() === 'en' ? 'en' : 'zh' };
  return currentUser() ? callService(ENDPOINTS.aiChart, fields) : callWithoutRenewal(ENDPOINTS.aiChart, fields);
}

export function showAiChartGenerator(): void {
  const description = el('textarea', {
    className: 'chart-ai-description',
    attrs: { rows: 4, placeholder: label('describeChartPlaceholder') },
  });
  const result = el('pre', { className: 'chart-ai-result-text' });
  const resultArea = el('div', { className: 'chart-preview chart-ai-result' }, [
    el('strong', { text: label('generatedChart') }),
    result,
  ]);
  resultArea.hidden = true;
  const generate = el('button', {
    className: 'chart-button primary',
    text: label('aiGenerate'),
    attrs: { type: 'button', 'data-action': 'generate' },
  });
  const insert = el('button', {
    className: 'chart-button insert',
    text: label('insertChart'),
    attrs: { type: 'button', 'data-action': 'insert' },
  });
  insert.hidden = true;
  let answer: string | null = null;

  const failed = (message: string): void => {
    showMessage(message, 'error');
    generate.disabled = false;
    generate.textContent = text('generate', '生成');
  };

  generate.addEventListener('click', () => void run());
  async function run(): Promise<void> {
    const wanted = description.value.trim();
    if (!wanted) {
      showMessage(text('enterChartDescription', '请输入描述'), 'error');
      return;
    }
    generate.disabled = true;
    generate.replaceChildren(icon('fas fa-spinner fa-spin'), ` ${label('generatingChart')}`);
    let outcome: ServiceResult<string>;
    try {
      outcome = await requestChart(wanted);
    } catch (error) {
      console.error('AI chart request failed:', error);
      // An answer of the wrong shape reached the page: the network is fine, the generation is not.
      failed(
        error instanceof AnswerShapeError
          ? text('chartGenerationFailed', '生成失败')
          : text('networkError', '网络错误'),
      );
      return;
    }
    if (!outcome.ok || !outcome.data.trim()) {
      failed((!outcome.ok && outcome.message) || text('chartGenerationFailed', '生成失败'));
      return;
    }
    answer = outcome.data;
    result.textContent = answer;
    resultArea.hidden = false;
    generate.hidden = true;
    insert.hidden = false;
  }

  insert.addEventListener('click', () => {
    if (answer === null) return;
    void insertChart(answer).finally(() => dialog.close());
  });

  const dialog = openChartDialog({
    className: 'ai-chart-modal',
    title: [icon('fas fa-magic'), ' ', label('aiChartGenerator')],
    body: [
      el('p', { className: 'chart-form-description', text: label('aiChartSubtitle') }),
      el('div', { className: 'chart-examples' }, [
        el('strong', { text: label('chartExamples') }),
        el(
          'ul',
          {},
          EXAMPLE_KEYS.map((key) => el('li', { text: label(key) })),
        ),
      ]),
      el('label', { className: 'chart-field' }, [el('span', { text: label('describeChart') }), description]),
      resultArea,
      el('div', { className: 'chart-actions' }, [generate, insert]),
    ],
  });
  description.focus();
}
