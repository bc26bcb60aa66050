// Putting a finished chart into the document at the editor's caret. A block that carries an
// ECharts container (from the AI, or pasted from an older document) is drawn and inserted as an
// image, so the document holds a picture instead of markup to run; anything else goes in as
// Markdown text, which the editor renders through the page's sanitizer.

import { decodeChartOption } from '../../shell/charts/containerOption';
import { loadECharts } from '../../shell/charts/echartsLoader';
import { insertMarkdown } from '../../shell/editor';
import { errorMessage } from '../../shell/errors';
import { text } from '../../shell/i18n/lookup';
import { showMessage } from '../../shell/messages/notices';
import { chartImage, imageMarkdown } from './chartImage';

const IMAGE_WIDTH = 600;
const IMAGE_HEIGHT = 400;

/** The option of the first ECharts container in `markdown`, or null when it has none. */
function containedOption(markdown: string): Record<string, unknown> | null {
  if (!markdown.includes('echarts-container')) return null;
  // Parsed into an inert document: nothing in it loads or runs.
  const parsed = new DOMParser().parseFromString(markdown, 'text/html');
  const container = parsed.querySelector('div.echarts-container[data-chart-option-b64]');
  if (!container) return null;
  const option = decodeChartOption(container.getAttribute('data-chart-option-b64') ?? '');
  if (!option || typeof option !== 'object' || Array.isArray(option))
    throw new Error('the chart option is not an object');
  return option as Record<string, unknown>;
}

function titleOf(option: Record<string, unknown>): string {
  const title = option.title as { text?: unknown } | undefined;
  return typeof title?.text === 'string' && title.text ? title.text : 'Chart';
}

async function asImage(option: Record<string, unknown>, markdown: string): Promise<void> {
  let image: string;
  try {
    image = chartImage(await loadECharts(), option, IMAGE_WIDTH, IMAGE_HEIGHT);
  } catch (error) {
    console.error('Chart image failed, inserting the chart as HTML:', error);
    insertMarkdown(markdown);
    showMessage(text('chartInsertedAsHtml', '图表已插入（HTML模式）'), 'success');
    return;
  }
  insertMarkdown(imageMarkdown(titleOf(option), image));
  showMessage(text('chartInserted', '图表已插入'), 'success');
}

/** Inserts a chart block followed by an empty line and says how it went. */
export async function insertChart(markdown: string): Promise<void> {
  try {
    let option: Record<string, unknown> | null = null;
    try {
      option = containedOption(markdown);
    } catch (error) {
      console.error('Chart container could not be read:', error);
    }
    if (option) {
      await asImage(option, markdown);
      return;
    }
    insertMarkdown(markdown);
    showMessage(text('chartInserted', '图表已插入'), 'success');
  } catch (error) {
    console.error('Chart insertion failed:', error);
    showMessage(`${text('insertChartFailed', '插入图表失败')}: ${errorMessage(error)}`, 'error');
  }
}
