// The editor component loads its diagram and formula renderers as classic scripts that publish
// one global each (`mermaid`, `katex`) and configures them itself, Mermaid with its loose
// security level. These guards catch each global as it is published and pin the safe settings:
// Mermaid's strict level (labels sanitized, no click directives that call script) and KaTeX
// without `trust` (no `\href`, `\url` or `\htmlData` that could carry a script address).

type Wrapper = (library: Record<string, unknown>) => void;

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
  guardGlobal('mermaid', forceMermaidStrict);
  guardGlobal('katex', forceKatexUntrusted);
}
