// The Mermaid form's drawing of its diagram, with the copy of Mermaid the editor ships, held
// at its strict security level by the page's guard. The drawing is shown as an image of its
// SVG: an image runs no script and loads nothing, whatever the labels hold.

import { loadRendererScript } from '../../../shell/editor/rendererScripts';
import { errorMessage } from '../../../shell/errors';
import { el } from '../../../shell/dom';

interface Mermaid {
  initialize(config: Record<string, unknown>): void;
  render(id: string, text: string): Promise<{ svg: string }>;
}

let drawings = 0;

async function mermaid(): Promise<Mermaid> {
  await loadRendererScript('mermaid/mermaid.min.js?v=11.6.0', 'vditorMermaidScript', 'mermaid');
  const library = (window as unknown as { mermaid: Mermaid }).mermaid;
  library.initialize({ startOnLoad: false });
  return library;
}

/**
 * Draws `body` into `target` unless a later drawing started meanwhile (`isCurrent`); a diagram
 * Mermaid cannot read shows its error as text.
 */
export async function drawDiagram(body: string, target: HTMLElement, isCurrent: () => boolean): Promise<void> {
  try {
    const library = await mermaid();
    drawings += 1;
    const { svg } = await library.render(`chartPickerDiagram${drawings}`, body);
    if (!isCurrent()) return;
    const image = el('img', {
      attrs: { alt: 'Mermaid', src: `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}` },
    });
    target.replaceChildren(image);
  } catch (error) {
    if (isCurrent()) target.replaceChildren(el('div', { className: 'chart-preview-error', text: errorMessage(error) }));
  }
}
