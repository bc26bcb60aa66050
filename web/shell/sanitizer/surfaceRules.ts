// What may live in the editor's own DOM (its editing surfaces and previews) once the component
// has edited it. The component builds some markup itself from a document's text (a paragraph
// merged into a table cell is appended as markup, its undo history is markup, a pasted image
// is written back as markup), so the page checks that markup with these rules as well as every
// document that passes the sanitizer. They are narrower than the sanitizer's on purpose: the
// DOM also holds the component's own nodes (caret markers, diagrams with their style sheets,
// copy buttons), which must stay as they are. Pure: names and values in, verdicts out.

import { VIDEO_EMBED_HOSTS } from '../../contentSecurityPolicy';
import { FORBIDDEN_TAGS, isAddressAllowed, isAddressAttribute, quotedSafeAddress } from './policy';

/** Elements the sanitizer keeps out of documents that do nothing by being in the page. */
const INERT_FORBIDDEN_TAGS = new Set(['style', 'noscript', 'template']);

/**
 * Elements that act as soon as they are in the page (navigate, load another document, run
 * script or a plug-in, redirect every relative address, post somewhere). The component never
 * makes them in its surfaces; the media renderer's video players are the one exception.
 */
const LIVE_ELEMENTS = new Set(FORBIDDEN_TAGS.filter((tag) => !INERT_FORBIDDEN_TAGS.has(tag)));

/**
 * What becomes of an element: kept; unwrapped (a form's fields and text stay where they were);
 * or shown as its own markup in text, so what the user typed stays readable and in the document.
 */
export type ElementVerdict = 'keep' | 'unwrap' | 'text';

/** An iframe the media renderer makes: a player of a known video site, allowed by the user. */
export function isPlayerFrame(src: string | null, playersAllowed: boolean): boolean {
  if (!playersAllowed || !src) return false;
  try {
    const url = new URL(src, 'https://player.invalid/');
    return (url.protocol === 'https:' || url.protocol === 'http:') && VIDEO_EMBED_HOSTS.includes(url.hostname);
  } catch {
    return false;
  }
}

/**
 * `tag` is the element's local name; only HTML elements are judged (an SVG `<a>` or `<style>`
 * of a diagram is a different element). `attribute` reads one of the element's attributes.
 */
export function elementVerdict(
  tag: string,
  isHtml: boolean,
  attribute: (name: string) => string | null,
  playersAllowed: boolean,
): ElementVerdict {
  const name = tag.toLowerCase();
  if (!isHtml && name !== 'script') return 'keep';
  if (!LIVE_ELEMENTS.has(name)) return 'keep';
  if (name === 'form') return 'unwrap';
  if (name === 'iframe' && attribute('srcdoc') === null && isPlayerFrame(attribute('src'), playersAllowed))
    return 'keep';
  return 'text';
}

/** What becomes of an attribute: removed, given a safe value, or left as it is (null). */
export type AttributeVerdict = { remove: true } | { value: string } | null;

/** Event handlers: no inline handler runs in the page, not even the component's own. */
export function isEventHandler(attribute: string): boolean {
  return attribute.toLowerCase().startsWith('on');
}

/**
 * The component's own markup for a code block's copy button, without its inline handlers
 * (double-quoted, as it writes them). The browser reports a handler to the page's policy the
 * moment the markup is parsed, wherever, so they go before it is; the page attaches the
 * behaviour itself. For that fixed markup only: in a document's text the same letters are text.
 */
export function withoutQuotedHandlers(markup: string): string {
  return markup.replace(/\son[a-z]+="[^"]*"/gi, '');
}

/** The class of the element the component fills with a copy button's markup. */
export const COPY_BUTTON_HOLDER = 'vditor-copy';

/** Attributes that act without being an address: they submit, load a page or a frame's content. */
const ACTING_ATTRIBUTES = new Set(['formaction', 'action', 'srcdoc', 'ping', 'http-equiv']);

/**
 * Event handlers go wherever they are (the component's own copy buttons included: the page
 * attaches their behaviour by script). Addresses follow the sanitizer's rules, and keep no
 * quote or angle bracket that could break out of an attribute when the component copies them
 * into markup (its image preview did). Ids are left alone: the page and the component name their
 * own elements in this DOM, and a document's ids already carry the sanitizer's prefix.
 */
export function attributeVerdict(tag: string, name: string, value: string): AttributeVerdict {
  const attribute = name.toLowerCase();
  if (isEventHandler(attribute) || ACTING_ATTRIBUTES.has(attribute)) return { remove: true };
  if (isAddressAttribute(attribute)) {
    if (!isAddressAllowed(tag, attribute, value)) return { remove: true };
    const safe = quotedSafeAddress(value);
    return safe === value ? null : { value: safe };
  }
  return null;
}
