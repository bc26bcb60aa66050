// Mermaid runs at its strict security level whatever the editor asks for: labels sanitized by
// Mermaid, no click directives that call script or open script addresses. Its label sanitizer
// also prefixes ids and names as the page's does (an element named `desktopRuntime` would
// become a property of window), and a diagram's own configuration cannot change that. Its
// errors quote the diagram's text (an unknown diagram type quotes all of it) and the editor
// shows them as markup, so they are escaped. A sequence diagram's actor links are shown as an
// open menu: Mermaid toggles a closed one with an inline handler, which the page's policy does
// not run. Labels reach the editor's DOM through its guard (surfaceGuard.ts), which keeps their
// image and link addresses from holding markup.

import { textOnlyError } from './errors';
import { operation } from './globals';

/** Mermaid's own list of settings a diagram cannot change, plus its label sanitizer's. */
const SETTINGS_DIAGRAMS_CANNOT_CHANGE = [
  'secure',
  'securityLevel',
  'startOnLoad',
  'maxTextSize',
  'suppressErrorRendering',
  'maxEdges',
  'dompurifyConfig',
];

export function guardMermaid(mermaid: Record<string, unknown>): boolean {
  const initialize = operation(mermaid, 'initialize');
  const render = operation(mermaid, 'render');
  if (!initialize || !render) return false;
  mermaid.initialize = (config: Record<string, unknown> = {}) =>
    initialize.call(mermaid, {
      ...config,
      securityLevel: 'strict',
      sequence: { ...(config.sequence as object | undefined), forceMenus: true },
      // Mermaid's default for its labels is to forbid style elements.
      dompurifyConfig: { FORBID_TAGS: ['style'], SANITIZE_NAMED_PROPS: true },
      secure: SETTINGS_DIAGRAMS_CANNOT_CHANGE,
    });
  mermaid.render = async (...args: unknown[]) => {
    try {
      return await render.apply(mermaid, args);
    } catch (error) {
      throw textOnlyError(error);
    }
  };
  return true;
}
