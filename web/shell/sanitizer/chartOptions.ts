// Chart options from documents are data, but ECharts acts on a few of their fields: it opens
// `link`/`sublink` addresses with `window.open` (in the page itself for the target 'self') when a title or a tree-map or sunburst node is
// clicked, and it puts some texts into the page as HTML: tooltip `formatter` templates (the
// values it fills in are escaped by ECharts itself), the toolbox's titles (its tooltips) and
// the data view's texts (`lang`, `title`), and `extraCssText` as the tooltip's inline style.
// Everything else it draws on a canvas, where text stays text. Pure: the sanitizer for markup
// is handed in.

import { isStyleAllowed, isWebLink } from './policy';

type Sanitize = (html: string) => string;

const LINK_KEYS = new Set(['link', 'sublink']);
// ECharts opens a link in a new window cut from the page unless the target beside it says
// 'self', which would send the editor's page itself to the address. (Elsewhere `target` is
// data, such as the end of a graph's edge.)
const LINK_TARGETS: Record<string, string> = { target: 'link', subtarget: 'sublink' };
const TOOLBOX_MARKUP_KEYS = new Set(['title', 'lang']);

function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (!value || typeof value !== 'object') return false;
  const prototype = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
}

/**
 * The chart option with every field ECharts acts on made safe: links other than web and
 * relative addresses dropped, markup fields sanitized, unsafe tooltip styles dropped. Arrays and
 * plain objects are copied; anything else (numbers, functions the program itself passes) stays.
 */
export function safeChartOption(option: unknown, sanitize: Sanitize): unknown {
  return walk(option, '', false, sanitize);
}

function walk(value: unknown, key: string, inToolbox: boolean, sanitize: Sanitize): unknown {
  if (Array.isArray(value)) return value.map((item) => walk(item, key, inToolbox, sanitize));
  if (typeof value === 'string') {
    if (key === 'formatter' || (inToolbox && TOOLBOX_MARKUP_KEYS.has(key))) return sanitize(value);
    return value;
  }
  if (!isPlainObject(value)) return value;
  const safe: Record<string, unknown> = {};
  for (const [name, field] of Object.entries(value)) {
    // JSON may hold an own "__proto__" key; copied by assignment it would become the prototype.
    if (name === '__proto__') continue;
    if (LINK_KEYS.has(name) && (typeof field !== 'string' || !isWebLink(field))) continue;
    if (name in LINK_TARGETS && LINK_TARGETS[name] in value && field !== 'blank') continue;
    if (name === 'extraCssText' && (typeof field !== 'string' || !isStyleAllowed(field))) continue;
    safe[name] = walk(field, name, inToolbox || name === 'toolbox', sanitize);
  }
  return safe;
}
