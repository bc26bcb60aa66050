// KaTeX, the editor's formula renderer. It runs without `trust`, so `\href`, `\url`,
// `\includegraphics` and `\htmlData` are refused; its markup passes the page's sanitizer; and
// its parse errors, which quote the formula and which the editor shows as markup, are escaped.

import { sanitizeHtml } from '../sanitizer';
import { withTextOnlyErrors } from './errors';
import { operation } from './globals';

export function guardKatex(katex: Record<string, unknown>): boolean {
  const render = operation(katex, 'render');
  const renderToString = operation(katex, 'renderToString');
  if (!render || !renderToString) return false;
  katex.renderToString = (tex: unknown, options?: Record<string, unknown>) =>
    withTextOnlyErrors(() => sanitizeHtml(renderToString.call(katex, tex, { ...options, trust: false })));
  katex.render = (tex: unknown, element: unknown, options?: Record<string, unknown>) =>
    withTextOnlyErrors(() => render.call(katex, tex, element, { ...options, trust: false }));
  return true;
}
