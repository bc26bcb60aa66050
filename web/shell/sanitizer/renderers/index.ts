// The editor component loads its Markdown engine and its diagram and formula renderers as
// classic scripts that publish one global each (`Lute`, `mermaid`, `katex`, `echarts`) and configures them
// itself, Mermaid with its loose security level. These guards catch each global as it is
// published and pin the safe behaviour: every piece of markup the engine hands to the editor
// (in all three editing modes and the preview) passes the page's sanitizer, Mermaid runs at its
// strict level (labels sanitized, no click directives that call script) and KaTeX without
// `trust` (no `\href`, `\url` or `\includegraphics` that could carry a script address), and
// ECharts with its tooltip formatter templates sanitized (they are rendered as HTML).

import { sanitizeHtml } from './sanitizer';

/** Wraps a library's operations; answers false while they are not there yet. */
type Wrapper = (library: Record<string, unknown>) => boolean;

/**
 * The engine's operations whose answer the editor sets as markup: Markdown or pasted HTML to
 * the preview and to the DOM of each editing mode (`Md2HTML`, `Md2VditorIRDOM`,
 * `SpinVditorDOM`, `HTML2VditorDOM`, …). Operations answering Markdown or JSON end otherwise.
 */
const MARKUP_OPERATION = /(?:DOM|HTML)$/;

/**
 * The raw HTML of an HTML block, as the engine places it in an editing mode's preview pane
 * (the Markdown itself sits escaped in the code element before it).
 */
const HTML_BLOCK_PREVIEW =
  /(data-type="html-block"[^>]*>(?:<pre[^>]*>)?<code[^>]*>[^<]*<\/code><\/pre><pre class="vditor-(?:wysiwyg|ir)__preview" data-render="2">)([\s\S]*?)(<\/pre><\/div>)/g;

/**
 * The engine's markup made safe. An HTML block's raw HTML is sanitized on its own first: left
 * unbalanced (an open `<math>` or `<style>`) it would swallow every block after it when the
 * whole is parsed, and the editing modes read the document's text back from that DOM, so the
 * rest of the document would be lost. Then the whole passes the sanitizer.
 */
export function sanitizeEngineOutput(markup: string): string {
  const balanced = markup.replace(HTML_BLOCK_PREVIEW, (_whole, open: string, raw: string, close: string) => open + sanitizeHtml(raw) + close);
  return sanitizeHtml(balanced);
}

function sanitizeEngineMarkup(engine: Record<string, unknown>): Record<string, unknown> {
  // for…in: the engine's operations may sit on its prototype.
  for (const name in engine) {
    const operation = engine[name];
    if (!MARKUP_OPERATION.test(name) || typeof operation !== 'function') continue;
    engine[name] = (...args: unknown[]) => {
      const markup = operation.apply(engine, args);
      return typeof markup === 'string' ? sanitizeEngineOutput(markup) : markup;
    };
  }
  return engine;
}

function sanitizeLuteEngines(lute: Record<string, unknown>): boolean {
  const create = lute.New;
  if (typeof create !== 'function') return false;
  lute.New = (...args: unknown[]) => sanitizeEngineMarkup(create.apply(lute, args));
  return true;
}

function forceMermaidStrict(mermaid: Record<string, unknown>): boolean {
  const initialize = mermaid.initialize;
  if (typeof initialize !== 'function') return false;
  mermaid.initialize = (config: Record<string, unknown> = {}) =>
    initialize.call(mermaid, { ...config, securityLevel: 'strict' });
  return true;
}

function forceKatexUntrusted(katex: Record<string, unknown>): boolean {
  const { render, renderToString } = katex;
  if (typeof render !== 'function' || typeof renderToString !== 'function') return false;
  katex.renderToString = (tex: unknown, options?: Record<string, unknown>) =>
    renderToString.call(katex, tex, { ...options, trust: false });
  katex.render = (tex: unknown, element: unknown, options?: Record<string, unknown>) =>
    render.call(katex, tex, element, { ...options, trust: false });
  return true;
}

/** Chart options from documents are data: formatter templates are rendered as HTML in tooltips. */
function sanitizeFormatters(option: unknown): unknown {
  if (Array.isArray(option)) return option.map(sanitizeFormatters);
  if (!option || typeof option !== 'object') return option;
  return Object.fromEntries(
    Object.entries(option).map(([key, value]) => [key, key === 'formatter' && typeof value === 'string' ? sanitizeHtml(value) : sanitizeFormatters(value)]),
  );
}

function sanitizeChartOptions(echarts: Record<string, unknown>): boolean {
  const init = echarts.init;
  if (typeof init !== 'function') return false;
  echarts.init = (...args: unknown[]) => {
    const chart = init.apply(echarts, args) as Record<string, unknown>;
    const setOption = chart.setOption;
    if (typeof setOption === 'function') {
      chart.setOption = (option: unknown, ...rest: unknown[]) => setOption.call(chart, sanitizeFormatters(option), ...rest);
    }
    return chart;
  };
  return true;
}

/**
 * Wraps the library published under `name` the first time it is read with its operations in
 * place: some libraries publish an empty object first and fill it afterwards.
 */
function guardGlobal(name: string, wrap: Wrapper): void {
  const globals = window as unknown as Record<string, unknown>;
  let current = globals[name];
  let wrapped = false;
  Object.defineProperty(window, name, {
    configurable: true,
    enumerable: true,
    get: () => {
      if (!wrapped && current && (typeof current === 'object' || typeof current === 'function')) {
        wrapped = wrap(current as Record<string, unknown>);
      }
      return current;
    },
    set: (value: unknown) => {
      current = value;
      wrapped = false;
    },
  });
}

/** Installs the guards; call before the editor loads any renderer. */
export function installRendererGuards(): void {
  guardGlobal('Lute', sanitizeLuteEngines);
  guardGlobal('mermaid', forceMermaidStrict);
  guardGlobal('katex', forceKatexUntrusted);
  guardGlobal('echarts', sanitizeChartOptions);
}
