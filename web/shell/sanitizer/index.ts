// The one sanitizer for every render path (README.md in this folder lists them). Later render
// paths (AI answers, shared documents, print previews, slide pages, knowledge-graph labels,
// image tools, the long-file preview) import `sanitizeHtml`/`setSanitizedHtml` from here, or
// call the same operations on window, instead of setting innerHTML themselves.

import { installRendererGuards } from './renderers';

export { sanitizeHtml, setSanitizedHtml } from './sanitizer';

/** Guards the renderers the editor loads later. */
export function installSanitizer(): void {
  installRendererGuards();
}
