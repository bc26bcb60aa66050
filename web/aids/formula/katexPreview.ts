// Previews through the editor's own KaTeX, loaded from the page's origin the way the editor
// loads it, so the page carries one copy. KaTeX runs with trust off (the page's guard on the
// library enforces it as well): a formula from the model cannot become a link or markup.

import { editorRenderSettings } from '../../shell/editor/component';
import { loadRendererScript } from '../../shell/editor/rendererScripts';

interface Katex {
  render(tex: string, element: HTMLElement, options: Record<string, unknown>): void;
}

// The ids the editor gives the same script and style, so neither loads twice.
const SCRIPT_ID = 'vditorKatexScript';
const STYLE_ID = 'vditorKatexStyle';

let loading: Promise<Katex> | null = null;

function loadStyle(): void {
  if (document.getElementById(STYLE_ID)) return;
  const link = document.createElement('link');
  link.id = STYLE_ID;
  link.rel = 'stylesheet';
  link.href = `${editorRenderSettings().cdn}/dist/js/katex/katex.min.css`;
  document.head.append(link);
}

/** KaTeX, loaded on first use; a failed load is tried again next time. */
export function loadKatex(): Promise<Katex> {
  loading ??= (async () => {
    loadStyle();
    await loadRendererScript('katex/katex.min.js?v=0.16.9', SCRIPT_ID, 'katex');
    return (window as unknown as { katex: Katex }).katex;
  })().catch((error: unknown) => {
    loading = null;
    throw error;
  });
  return loading;
}

/** Draws `latex` into `target`; what KaTeX cannot draw is shown as its text. */
export function drawFormula(katex: Katex, latex: string, target: HTMLElement): void {
  try {
    katex.render(latex, target, { displayMode: true, throwOnError: true, trust: false, strict: 'ignore' });
  } catch {
    target.textContent = latex;
  }
}
