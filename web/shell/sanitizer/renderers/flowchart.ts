// flowchart.js draws its chart with Raphael: labels are SVG text nodes, but a node may carry a
// link (`op=>operation: Text:>address[target]`), which Raphael wraps around the node, a
// function name (`:$name`), which it calls as `window[name](event, node)` on a click, and line
// styles (`a@>b({"stroke": "red"})`) handed to Raphael as attributes, `href` included; and a
// node's name becomes the id of its shape, and so a property of window. The parsed chart is
// cleaned before it is drawn: links other than web and relative addresses and every function
// name are dropped, line styles lose addresses and images, and names get the sanitizer's prefix.

import { isWebLink, NAMED_PROPERTY_PREFIX } from '../policy';
import { operation } from './globals';

interface FlowchartSymbol {
  key?: unknown;
  link?: unknown;
  target?: unknown;
  function?: unknown;
  lineStyle?: Record<string, Record<string, unknown>>;
}

/** Raphael attributes that take an address: a link around the element, an image, a fill image. */
const ADDRESS_ATTRIBUTES = new Set(['href', 'target', 'src']);
const IMAGE_FILL = /url\(/i;

function safeLineStyle(style: Record<string, unknown>): Record<string, unknown> {
  return Object.fromEntries(
    Object.entries(style).filter(
      ([name, value]) =>
        !ADDRESS_ATTRIBUTES.has(name.toLowerCase()) && !(typeof value === 'string' && IMAGE_FILL.test(value)),
    ),
  );
}

const prefixed = (key: string) => NAMED_PROPERTY_PREFIX + key;

function cleanSymbol(symbol: FlowchartSymbol): void {
  if (typeof symbol.link !== 'string' || !isWebLink(symbol.link)) {
    symbol.link = null;
    symbol.target = null;
  }
  symbol.function = null;
  if (typeof symbol.key === 'string') symbol.key = prefixed(symbol.key);
  // Line styles are kept by the name of the node the line goes to.
  symbol.lineStyle = Object.fromEntries(
    Object.entries(symbol.lineStyle ?? {})
      .filter(([, style]) => style && typeof style === 'object')
      .map(([next, style]) => [prefixed(next), safeLineStyle(style)]),
  );
}

export function guardFlowchart(flowchart: Record<string, unknown>): boolean {
  const parse = operation(flowchart, 'parse');
  if (!parse) return false;
  flowchart.parse = (...args: unknown[]) => {
    const chart = parse.apply(flowchart, args) as { symbols?: Record<string, FlowchartSymbol> };
    for (const symbol of Object.values(chart?.symbols ?? {})) cleanSymbol(symbol);
    return chart;
  };
  return true;
}
