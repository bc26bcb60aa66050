// What may stay in markup that came from a document, a file name, the service or any remote
// answer. Pure rules (values in, values out) so they can be checked without a browser; the
// sanitizer applies them to every element and attribute DOMPurify lets through.

/**
 * Elements removed with their content. Script and anything that loads another document or
 * plug-in, `<base>` (it would redirect every relative address of the page), `<meta>` (refresh
 * navigates), forms (a document must not post anywhere) and `<style>` (a document's stylesheet
 * would restyle the whole page, not just the document, and can load addresses).
 */
export const FORBIDDEN_TAGS = [
  'script',
  'iframe',
  'frame',
  'frameset',
  'object',
  'embed',
  'applet',
  'portal',
  'fencedframe',
  'base',
  'meta',
  'link',
  'style',
  'form',
  'noscript',
  'template',
];

/** The prefix DOMPurify gives ids and names; links to those ids need it too. */
export const NAMED_PROPERTY_PREFIX = 'user-content-';

/** Attributes removed everywhere, beside DOMPurify's own refusal of every event handler. */
export const FORBIDDEN_ATTRIBUTES = ['action', 'formaction', 'formmethod', 'formtarget', 'srcdoc', 'ping'];

/** Attributes whose value is an address. */
const ADDRESS_ATTRIBUTES = new Set([
  'href',
  'src',
  'xlink:href',
  'action',
  'formaction',
  'poster',
  'background',
  'cite',
  'data',
  'longdesc',
  'lowsrc',
  'dynsrc',
  'usemap',
  'manifest',
  'codebase',
]);

/**
 * Schemes a document's links and images may use: web addresses, mail and telephone, the page's
 * own blob addresses (attachments shown from local storage) and `local:` attachment keys.
 */
const ALLOWED_SCHEMES = new Set(['http', 'https', 'mailto', 'tel', 'ftp', 'blob', 'local']);

/** Only raster and SVG images may be inlined as `data:` addresses, and only as an image source. */
const INLINE_IMAGE = /^data:image\/(?:png|jpe?g|gif|webp|bmp|avif|x-icon|svg\+xml)[;,]/i;

/**
 * The same pattern for DOMPurify's own address check: an allowed scheme, or no scheme at all
 * (relative addresses, fragments). Browsers ignore blanks and control characters inside a
 * scheme, so the sanitizer checks the value with those removed (`compactAddress`).
 */
export const ALLOWED_ADDRESS_PATTERN = /^(?:(?:https?|mailto|tel|ftp|blob|local):|[^a-z]|[a-z+.-]+(?:[^a-z+.\-:]|$))/i;

/** The address as a browser reads its scheme: without blanks, control characters or entities left. */
export function compactAddress(value: string): string {
  // eslint-disable-next-line no-control-regex -- browsers drop control characters from a scheme
  return value.replace(/[\u0000-\u0020\u007f-\u00a0\u1680\u180e\u2000-\u2029\u205f\u3000\ufeff]/g, '');
}

/** The address's scheme in lower case, or '' for a relative address. */
export function addressScheme(value: string): string {
  const match = /^([a-z][a-z0-9+.-]*):/i.exec(compactAddress(value));
  return match ? match[1].toLowerCase() : '';
}

export function isAddressAttribute(name: string): boolean {
  return ADDRESS_ATTRIBUTES.has(name.toLowerCase());
}

/**
 * Whether an address may stay on this element's attribute: relative addresses and the allowed
 * schemes everywhere, `data:` images only as the source of an `<img>`, nothing else.
 */
export function isAddressAllowed(tag: string, attribute: string, value: string): boolean {
  const scheme = addressScheme(value);
  if (scheme === '') return true;
  if (scheme === 'data')
    return tag.toLowerCase() === 'img' && attribute.toLowerCase() === 'src' && INLINE_IMAGE.test(compactAddress(value));
  return ALLOWED_SCHEMES.has(scheme);
}

/**
 * Whether a renderer may open this address itself when a chart, flowchart or diagram node is
 * clicked: web addresses and relative ones only. Such libraries hand the address to
 * `window.open` or a link of their own, out of the sanitizer's reach.
 */
export function isWebLink(value: string): boolean {
  const scheme = addressScheme(value);
  return scheme === '' || scheme === 'http' || scheme === 'https';
}

/**
 * The `rel` of a link that opens another window (it has a `target`): the document's own values
 * and `noopener noreferrer`, so the page it opens cannot reach back and send the editor's page
 * elsewhere.
 */
export function relWithoutOpener(rel: string | null): string {
  const values = (rel ?? '').split(/\s+/).filter(Boolean);
  return [...new Set([...values, 'noopener', 'noreferrer'])].join(' ');
}

/**
 * The address with quotes and angle brackets percent-encoded, as a browser would request it.
 * Some renderers copy an address from the page back into markup between double quotes (the
 * editor's image viewer does); an address that cannot break out of its quotes stays harmless.
 */
export function quotedSafeAddress(value: string): string {
  return value.replace(/["<>]/g, (char) => `%${char.charCodeAt(0).toString(16).toUpperCase()}`);
}

/**
 * Inline styles that could run script in old engines or load a script address
 * (`expression(`, `url(javascript:…)`, behaviours and bindings, imports) are refused whole.
 * CSS escapes are undone first, since `\65xpression(` means `expression(` to the CSS parser.
 */
export function isStyleAllowed(value: string): boolean {
  const plain = compactAddress(unescapeCss(value).replace(/\/\*[\s\S]*?\*\//g, '')).toLowerCase();
  if (/expression\(|behavior:|-moz-binding|@import|javascript:|vbscript:|livescript:/.test(plain)) return false;
  for (const match of plain.matchAll(/url\(["']?([^"')]*)/g)) {
    const scheme = addressScheme(match[1]);
    if (scheme === 'data' ? !INLINE_IMAGE.test(match[1]) : scheme !== '' && !ALLOWED_SCHEMES.has(scheme)) return false;
  }
  return true;
}

function unescapeCss(value: string): string {
  return value.replace(/\\([0-9a-f]{1,6})\s?|\\(.)/gi, (_whole, hex: string | undefined, char: string | undefined) => {
    if (hex) {
      const code = parseInt(hex, 16);
      return code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : '';
    }
    return char ?? '';
  });
}

/**
 * Whether a chart block's text may reach the chart renderer, which evaluates it as script to
 * read it. Only strict JSON qualifies: JSON is an expression that runs nothing.
 */
export function isInertChartOption(text: string): boolean {
  try {
    JSON.parse(text);
    return true;
  } catch {
    return false;
  }
}
