// Graphviz (viz.js) renders a graph to SVG, and node and edge `URL`/`href` attributes become
// links in it. The SVG passes the page's sanitizer before the editor inserts it (links with
// script addresses go), and Graphviz's errors, which quote the graph, are escaped.

import { setSanitizedHtml } from '../sanitizer';
import { textOnlyError } from './errors';
import { operation } from './globals';

/** The editor reads only the rendered element's `outerHTML`. */
function sanitizedSvg(rendered: unknown): Element {
  const holder = document.createElement('div');
  setSanitizedHtml(holder, rendered instanceof Element ? rendered.outerHTML : '');
  return holder.firstElementChild ?? holder;
}

export function guardGraphviz(viz: Record<string, unknown>): boolean {
  const prototype = (viz as { prototype?: Record<string, unknown> }).prototype;
  const renderSVGElement = prototype ? operation(prototype, 'renderSVGElement') : null;
  if (!prototype || !renderSVGElement) return false;
  prototype.renderSVGElement = async function renderSanitizedSvg(this: unknown, ...args: unknown[]) {
    try {
      return sanitizedSvg(await renderSVGElement.apply(this, args));
    } catch (error) {
      throw textOnlyError(error);
    }
  };
  return true;
}
