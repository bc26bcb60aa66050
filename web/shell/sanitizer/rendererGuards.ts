// The editor component loads its Markdown engine and its diagram and formula renderers as
// classic scripts that publish one global each (`Lute`, `mermaid`, `katex`) and configures them
// itself, Mermaid with its loose security level. These guards catch each global as it is
// published and pin the safe behaviour: every piece of markup the engine hands to the editor
// (in all three editing modes and the preview) passes the page's sanitizer, Mermaid runs at its
// strict level (labels sanitized, no click directives that call script) and KaTeX without
// `trust` (no `\href`, `\url` or `\includegraphics` that could carry a script address).

import { sanitizeHtml } from './sanitizer';

type Wrapper = (library: Record<string, unknown>) => void;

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

function sanitizeLuteEngines(lute: Record<string, unknown>): void {
  const create = lute.New;
  if (typeof create !== 'function') return;
  lute.New = (...args: unknown[]) => sanitizeEngineMarkup(create.apply(lute, args));
}

function forceMermaidStrict(mermaid: Record<string, unknown>): void {
  const initialize = mermaid.initialize;
  if (typeof initialize !== 'function') return;
  mermaid.initialize = (config: Record<string, unknown> = {}) =>
    initialize.call(mermaid, { ...config, securityLevel: 'strict' });
}

function forceKatexUntrusted(katex: Record<string, unknown>): void {
  for (const name of ['render', 'renderToString']) {
    const render = katex[name];
    if (typeof render !== 'function') continue;
    katex[name] = (tex: unknown, target: unknown, options?: Record<string, unknown>) => {
      // renderToString takes (tex, options), render takes (tex, element, options).
      if (name === 'renderToString') return render.call(katex, tex, { ...(target as object), trust: false });
      return render.call(katex, tex, target, { ...options, trust: false });
    };
  }
}

/** Wraps the library published under `name` at the moment it is published, once per value. */
function guardGlobal(name: string, wrap: Wrapper): void {
  const globals = window as unknown as Record<string, unknown>;
  let current = globals[name];
  if (current && typeof current === 'object') wrap(current as Record<string, unknown>);
  Object.defineProperty(window, name, {
    configurable: true,
    enumerable: true,
    get: () => current,
    set: (value: unknown) => {
      if (value && (typeof value === 'object' || typeof value === 'function')) wrap(value as Record<string, unknown>);
      current = value;
    },
  });
}

/** Installs the guards; call before the editor loads any renderer. */
export function installRendererGuards(): void {
  guardGlobal('Lute', sanitizeLuteEngines);
  guardGlobal('mermaid', forceMermaidStrict);
  guardGlobal('katex', forceKatexUntrusted);
}
