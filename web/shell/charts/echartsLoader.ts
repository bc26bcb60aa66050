// The page's one copy of ECharts. It is a chunk of the page's own build, fetched from the page's
// origin the first time a chart is drawn, and every chart of the page uses it: the editor's chart
// blocks and mind maps, the chart picker, the containers in documents and the knowledge graph.
// Every chart it makes hands its options through the chart guard first (links, markup-rendered
// texts, tooltip styles), whoever calls `setOption`.

import { guardEcharts } from '../sanitizer/renderers/echarts';
import { text } from '../i18n/lookup';
import { showMessage } from '../messages/notices';

/** What the page asks of ECharts. */
export interface ChartInstance {
  setOption(option: unknown, notMerge?: boolean): void;
  getDataURL(options: { type: 'png'; pixelRatio: number; backgroundColor: string }): string;
  resize(): void;
  dispose(): void;
}

export interface ChartLibrary {
  init(element: HTMLElement, theme?: string | null, options?: Record<string, unknown>): ChartInstance;
}

// The editor's own renderers load ECharts as a script under this id and skip the load when an
// element of that id exists; the marker sends them to this copy instead.
const EDITOR_SCRIPT_ID = 'vditorEchartsScript';

let library: ChartLibrary | null = null;
let loading: Promise<ChartLibrary> | null = null;

async function importLibrary(): Promise<ChartLibrary> {
  const module = await import('echarts');
  // The module's namespace is frozen; the guard replaces `init` on a copy of it.
  const copy: Record<string, unknown> = { ...module };
  guardEcharts(copy);
  const loaded = copy as unknown as ChartLibrary;
  (window as unknown as { echarts: unknown }).echarts = loaded;
  if (!document.getElementById(EDITOR_SCRIPT_ID)) {
    document.head.append(Object.assign(document.createElement('meta'), { id: EDITOR_SCRIPT_ID }));
  }
  return loaded;
}

/** ECharts once it has loaded; the first call fetches it, a failed load is tried again next time. */
export function loadECharts(): Promise<ChartLibrary> {
  if (library) return Promise.resolve(library);
  loading ??= importLibrary().then(
    (loaded) => {
      library = loaded;
      return loaded;
    },
    (error: unknown) => {
      loading = null;
      throw error;
    },
  );
  return loading;
}

export function isEChartsLoaded(): boolean {
  return library !== null;
}

const waiting: (() => void)[] = [];

/**
 * `window.EChartsLoader`: `load(callback)` calls back once ECharts is there (at once when it
 * is); a failed load keeps the callbacks for the next attempt and says so to the user.
 */
export const EChartsLoader = Object.freeze({
  load(callback: () => void): void {
    if (library) {
      callback();
      return;
    }
    waiting.push(callback);
    loadECharts().then(
      () => {
        for (const next of waiting.splice(0)) next();
      },
      (error: unknown) => {
        console.error('Failed to load ECharts', error);
        showMessage(text('chartLibraryLoadFailed', '图表库加载失败'), 'error');
      },
    );
  },
  isLoaded: isEChartsLoaded,
});
