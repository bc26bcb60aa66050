// The editor loads each renderer as a classic script from its own distribution and the script
// publishes one global. The page's own renderers load the same files the same way.

import { editorRenderSettings } from './component';

const loads = new Map<string, Promise<void>>();

/** The library globals the page's own renderers load. */
export type RendererGlobal = 'katex' | 'mermaid' | 'plantumlEncoder';

/**
 * Loads `${cdn}/dist/js/${path}` once and answers when the global it publishes is there. The
 * editor takes a script element with its id `id` for a loaded script, so the element gets that
 * id only once it has loaded; the editor then does not load it again.
 */
export function loadRendererScript(path: string, id: string, globalName: RendererGlobal): Promise<void> {
  if ((window as unknown as Record<RendererGlobal, unknown>)[globalName]) return Promise.resolve();
  let load = loads.get(id);
  if (!load) {
    load = new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = `${editorRenderSettings().cdn}/dist/js/${path}`;
      script.addEventListener(
        'load',
        () => {
          if (!document.getElementById(id)) script.id = id;
          resolve();
        },
        { once: true },
      );
      script.addEventListener(
        'error',
        () => {
          loads.delete(id);
          script.remove();
          reject(new Error(`${path} did not load`));
        },
        { once: true },
      );
      document.head.append(script);
    });
    loads.set(id, load);
  }
  return load;
}

/** Whether a block is a rendered preview, not the editable source the editor keeps beside it. */
export function isPreviewBlock(element: Element): boolean {
  const parent = element.parentElement?.classList;
  return !!parent && !parent.contains('vditor-wysiwyg__pre') && !parent.contains('vditor-ir__marker--pre');
}
