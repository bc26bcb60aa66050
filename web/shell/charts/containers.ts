// Chart containers in documents drawn as charts: the editor's previews call this after each
// render, and `window.renderEChartsContainers` draws those of the whole page. A container's
// option is JSON only and passes the chart guard on its way to ECharts.

import { text } from '../i18n/lookup';
import { CONTAINER_SELECTOR, containerOption } from './containerOption';
import { loadECharts, type ChartInstance } from './echartsLoader';

const drawn = new Map<HTMLElement, ChartInstance>();
let resizing = false;

function followWindowSize(): void {
  if (resizing) return;
  resizing = true;
  window.addEventListener('resize', () => {
    for (const [element, chart] of drawn) {
      if (element.isConnected) chart.resize();
      else {
        chart.dispose();
        drawn.delete(element);
      }
    }
  });
}

function showFailure(element: HTMLElement): void {
  const note = document.createElement('div');
  note.style.color = 'red';
  note.textContent = text('chartRenderFailed', '图表渲染失败');
  element.replaceChildren(note);
}

function waitingContainers(root: ParentNode): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>(CONTAINER_SELECTOR)).filter(
    (element) => element.getAttribute('data-rendered') !== 'true',
  );
}

/**
 * Draws every chart container under `root` not drawn yet, loading ECharts first when a container
 * needs it. A container whose option cannot be read is left as it is (and logged); one ECharts
 * cannot draw says so in red inside it.
 */
export async function renderEChartsContainers(root: ParentNode = document): Promise<void> {
  if (waitingContainers(root).length === 0) return;
  const echarts = await loadECharts();
  followWindowSize();
  for (const element of waitingContainers(root)) {
    let option: unknown;
    try {
      option = containerOption({
        b64: element.getAttribute('data-chart-option-b64'),
        json: element.getAttribute('data-chart-option'),
      });
    } catch (error) {
      console.error('Chart option could not be read:', error);
      continue;
    }
    try {
      const chart = echarts.init(element);
      chart.setOption(option);
      element.setAttribute('data-rendered', 'true');
      drawn.set(element, chart);
    } catch (error) {
      console.error('Chart render failed:', error);
      showFailure(element);
    }
  }
}

function holdsContainer(node: Node): boolean {
  return (
    node instanceof Element && (node.matches(CONTAINER_SELECTOR) || node.querySelector(CONTAINER_SELECTOR) !== null)
  );
}

/**
 * Draws the containers that arrive under `root` (the editor's mount: its previews of HTML blocks,
 * the split view, text set or inserted); answers the function that stops watching.
 */
export function watchChartContainers(root: HTMLElement): () => void {
  let scheduled = false;
  const observer = new MutationObserver((records) => {
    if (scheduled || !records.some((record) => Array.from(record.addedNodes).some(holdsContainer))) return;
    scheduled = true;
    queueMicrotask(() => {
      scheduled = false;
      renderEChartsContainers(root).catch((error: unknown) => console.error('Chart containers were not drawn:', error));
    });
  });
  observer.observe(root, { childList: true, subtree: true });
  return () => observer.disconnect();
}
