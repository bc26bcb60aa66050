// The editor finds the blocks each renderer draws through its adapter table (Vditor's
// `adapterRender`), in every mode and in the preview. Three renderers are taken over there:
// - charts: the editor evaluates a chart block's text as script to read it, which the page's
//   content policy forbids and which no document should get; the page reads it as JSON and
//   draws it with the page's one ECharts (whose guard makes the option safe);
// - mind maps: the editor draws them with ECharts too, loaded as a script of its own; they wait
//   for the page's copy instead, so the page holds one ECharts;
// - PlantUML: its blocks are drawn by sending their text to an outside server, so they are only
//   drawn when the user allowed it in the settings, as an image (the policy allows no
//   `<object>`); otherwise the block shows its source.

import { PLANTUML_SERVER } from '../../config';
import { el } from '../dom';
import { errorMessage } from '../errors';
import { settingsState } from '../settings/store';
import { loadECharts, isEChartsLoaded, type ChartLibrary } from '../charts/echartsLoader';
import { componentRendererAdapters, editorRenderSettings, renderMindmaps } from './component';
import { isPreviewBlock, loadRendererScript } from './rendererScripts';

interface PlantUmlEncoder {
  encode(text: string): string;
}

const NOTHING_TO_DRAW: Element[] = [];

/** Blocks of a renderer's class under `root` that are previews not drawn yet. */
function blocksToDraw(root: ParentNode, className: string): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>(`.${className}`)).filter(
    (block) => isPreviewBlock(block) && block.getAttribute('data-processed') !== 'true',
  );
}

function showRenderError(block: HTMLElement, label: string, error: unknown): void {
  block.className = 'vditor-reset--error';
  block.replaceChildren(`${label} render error: `, document.createElement('br'), errorMessage(error));
}

function drawChart(charts: ChartLibrary, block: HTMLElement, dark: boolean): void {
  const text = block.innerText.trim();
  // Another pass may have drawn it while the library loaded.
  if (!text || block.getAttribute('data-processed') === 'true') return;
  try {
    charts.init(block, dark ? 'dark' : undefined).setOption(JSON.parse(text));
    block.setAttribute('data-processed', 'true');
  } catch (error) {
    showRenderError(block, 'echarts', error);
  }
}

async function drawCharts(blocks: HTMLElement[]): Promise<void> {
  if (blocks.length === 0) return;
  const charts = await loadECharts();
  const { dark } = editorRenderSettings();
  for (const block of blocks) drawChart(charts, block, dark);
}

/** A block whose renderer is switched off shows its text as code. */
function showSource(block: HTMLElement): void {
  block.classList.add('qlry-renderer-off');
  block.setAttribute('data-processed', 'true');
}

function isPlantUmlServerAllowed(): boolean {
  return settingsState().allowPlantUmlServer;
}

async function drawPlantUml(blocks: HTMLElement[]): Promise<void> {
  if (blocks.length === 0) return;
  await loadRendererScript('plantuml/plantuml-encoder.min.js', 'vditorPlantumlScript', 'plantumlEncoder');
  const encoder = (window as unknown as { plantumlEncoder: PlantUmlEncoder }).plantumlEncoder;
  for (const block of blocks) {
    const text = block.textContent?.trim() ?? '';
    if (!text) continue;
    try {
      block.replaceChildren(
        el('img', { attrs: { src: `${PLANTUML_SERVER}/svg/~1${encoder.encode(text)}`, alt: 'PlantUML' } }),
      );
      block.setAttribute('data-processed', 'true');
    } catch (error) {
      showRenderError(block, 'plantuml', error);
    }
  }
}

function reportFailure(renderer: string): (error: unknown) => void {
  return (error) => console.error(`The ${renderer} renderer failed:`, error);
}

/** Takes over the chart and PlantUML renderers; call once, before the editor draws. */
export function installRendererAdapters(): void {
  const adapters = componentRendererAdapters();
  adapters.chartRenderAdapter.getElements = (root) => {
    void drawCharts(blocksToDraw(root, 'language-echarts')).catch(reportFailure('chart'));
    return NOTHING_TO_DRAW;
  };
  const mindmaps = adapters.mindmapRenderAdapter.getElements;
  adapters.mindmapRenderAdapter.getElements = (root) => {
    if (isEChartsLoaded()) return mindmaps(root);
    // Found again once the page's copy is there, which the editor then takes for its own.
    if (mindmaps(root).length > 0) {
      void loadECharts()
        .then(() => renderMindmaps(root))
        .catch(reportFailure('mind map'));
    }
    return NOTHING_TO_DRAW;
  };
  adapters.plantumlRenderAdapter.getElements = (root) => {
    const blocks = blocksToDraw(root, 'language-plantuml');
    if (isPlantUmlServerAllowed()) void drawPlantUml(blocks).catch(reportFailure('PlantUML'));
    else blocks.forEach(showSource);
    return NOTHING_TO_DRAW;
  };
}
