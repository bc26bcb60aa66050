// The one sanitizer of the page. In the desktop program page script can read and write any file
// on disk through the host bridge, so one script smuggled in through a document would own the
// user's files. Every render path that turns outside text (document text, file names, messages
// of the service, remote answers) into markup goes through `sanitizeHtml` or `setSanitizedHtml`;
// everything else is set as text. See README.md in this folder for the list of render paths.

import createDOMPurify, { type Config, type DOMPurify, type UponSanitizeAttributeHookEvent } from 'dompurify';
import {
  ALLOWED_ADDRESS_PATTERN,
  FORBIDDEN_ATTRIBUTES,
  FORBIDDEN_TAGS,
  isAddressAllowed,
  isAddressAttribute,
  isInertChartOption,
  isStyleAllowed,
  NAMED_PROPERTY_PREFIX,
  quotedSafeAddress,
  relWithoutOpener,
} from './policy';

// DOMPurify's defaults already refuse script, every event-handler attribute and unknown
// schemes; the policy narrows addresses, inline data, styles and the loading elements further.
const CONFIG: Config = {
  FORBID_TAGS: FORBIDDEN_TAGS,
  FORBID_ATTR: FORBIDDEN_ATTRIBUTES,
  ALLOWED_URI_REGEXP: ALLOWED_ADDRESS_PATTERN,
  ALLOW_UNKNOWN_PROTOCOLS: false,
  // The editor marks its editable islands; that attribute runs nothing.
  ADD_ATTR: ['contenteditable'],
  // An element's id or name becomes a property of window and of document: a document holding
  // `<a id="electron">` would stand in for a global the page trusts. Both are prefixed
  // ("user-content-…"), and ids that shadow document properties are removed outright.
  SANITIZE_DOM: true,
  SANITIZE_NAMED_PROPS: true,
};

let purifier: DOMPurify | null = null;

function checkAttribute(node: Element, data: UponSanitizeAttributeHookEvent): void {
  const name = data.attrName;
  if (name === 'data-target-id') {
    // The editor's tables of contents find their heading by this id, which is prefixed.
    if (!data.attrValue.startsWith(NAMED_PROPERTY_PREFIX)) data.attrValue = NAMED_PROPERTY_PREFIX + data.attrValue;
  } else if (name === 'style') {
    if (!isStyleAllowed(data.attrValue)) data.keepAttr = false;
  } else if (isAddressAttribute(name)) {
    if (isAddressAllowed(node.nodeName, name, data.attrValue)) data.attrValue = quotedSafeAddress(data.attrValue);
    else data.keepAttr = false;
  }
}

/**
 * The editor's chart renderer evaluates a chart block's text with `Function` to read it; a block
 * that is not plain JSON is shown as code instead of reaching it. The Markdown source of the
 * block sits in a separate code element and is not changed.
 */
function checkChartBlock(node: Node): void {
  if (!(node instanceof Element) || node.localName === 'code' || !node.classList.contains('language-echarts')) return;
  if (isInertChartOption(node.textContent ?? '')) return;
  node.classList.replace('language-echarts', 'language-json');
}

function cutOpener(node: Element): void {
  if (node.hasAttribute('target')) node.setAttribute('rel', relWithoutOpener(node.getAttribute('rel')));
}

/** The configured DOMPurify instance of this window, made on first use. */
function instance(): DOMPurify {
  if (!purifier) {
    purifier = createDOMPurify(window);
    purifier.addHook('uponSanitizeAttribute', checkAttribute);
    purifier.addHook('afterSanitizeElements', checkChartBlock);
    purifier.addHook('afterSanitizeAttributes', cutOpener);
  }
  return purifier;
}

/**
 * Safe markup for any outside HTML string (null and other values count as their text). Use it
 * where a library wants a string back; to fill an element prefer `setSanitizedHtml`, which
 * does not parse the markup a second time.
 */
export function sanitizeHtml(html: unknown): string {
  return instance().sanitize(String(html ?? ''), CONFIG) as string;
}

// The HTML parser drops rows and cells it meets outside a table, so markup meant for a table, a
// row group or a row is parsed inside a parent of the same kind and taken out of it again.
const TABLE_CONTEXTS: Record<string, [string, string]> = {
  TABLE: ['<table>', '</table>'],
  THEAD: ['<table><thead>', '</thead></table>'],
  TBODY: ['<table><tbody>', '</tbody></table>'],
  TFOOT: ['<table><tfoot>', '</tfoot></table>'],
  TR: ['<table><tbody><tr>', '</tr></tbody></table>'],
};

/** Replaces the element's content with the sanitized form of `html`. */
export function setSanitizedHtml(element: Element, html: unknown): void {
  const context = TABLE_CONTEXTS[element.tagName];
  const source = String(html ?? '');
  const fragment = instance().sanitize(context ? context[0] + source + context[1] : source, {
    ...CONFIG,
    RETURN_DOM_FRAGMENT: true,
  });
  element.replaceChildren();
  if (!fragment) return;
  const parsed = context ? fragment.querySelector(element.tagName.toLowerCase()) : fragment;
  if (parsed) element.append(...Array.from(parsed.childNodes));
}
