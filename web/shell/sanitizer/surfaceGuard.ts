// Keeps live markup out of the editor's DOM whatever the component does to it. Two guards apply
// the rules of surfaceRules.ts:
// - markup the component writes into its DOM (`innerHTML`, `outerHTML`, `insertAdjacentHTML`)
//   is parsed in an inert template and checked there, before it enters the page: a `<meta>`
//   refresh or a `<base>` acts the moment it is inserted, so removing it afterwards is too late.
//   This mends the component's paths that turn a document's text into markup (a paragraph
//   merged into the table before it, its undo history) without changing the component.
//   The component also parses markup in detached elements before it inserts them (its code
//   blocks' copy buttons, pasted HTML): there the handlers go at once, since an image's error
//   handler runs in a detached element too, and the page's policy reports the component's own
//   handlers the moment they are parsed;
// - a mutation observer checks what arrives by other means (nodes moved or built with DOM
//   calls, attributes set one by one). Its callback runs before the page handles any event, so
//   an event handler it removes never runs.
// Both look only at what changed: the inserted subtree, the changed attribute.

import {
  attributeVerdict,
  COPY_BUTTON_HOLDER,
  elementVerdict,
  isEventHandler,
  withoutQuotedHandlers,
} from './surfaceRules';

const HTML_NAMESPACE = 'http://www.w3.org/1999/xhtml';

/** Elements whose content is text or a template: their markup is parsed as the browser does. */
const TEXT_CONTENT = new Set([
  'script',
  'style',
  'textarea',
  'title',
  'xmp',
  'iframe',
  'noembed',
  'noframes',
  'noscript',
  'plaintext',
  'template',
]);

export interface SurfaceGuardOptions {
  /** Whether the user lets the media renderer embed video players (read on every check). */
  playersAllowed: () => boolean;
}

function checkAttribute(element: Element, attribute: Attr): void {
  const verdict = attributeVerdict(element.localName, attribute.name, attribute.value);
  if (!verdict) return;
  if ('remove' in verdict) element.removeAttributeNode(attribute);
  else attribute.value = verdict.value;
}

/** Checks one element; answers false when it left the tree (its descendants went with it). */
function checkElement(element: Element, options: SurfaceGuardOptions): boolean {
  const isHtml = element.namespaceURI === HTML_NAMESPACE;
  const verdict = elementVerdict(
    element.localName,
    isHtml,
    (name) => element.getAttribute(name),
    options.playersAllowed(),
  );
  if (verdict === 'text') {
    element.replaceWith(element.ownerDocument.createTextNode(element.outerHTML));
    return false;
  }
  for (const attribute of Array.from(element.attributes)) checkAttribute(element, attribute);
  if (verdict === 'unwrap') element.replaceWith(...Array.from(element.childNodes));
  return true;
}

/** Checks `root` and everything under it, in place. */
export function cleanSubtree(root: Node, options: SurfaceGuardOptions): void {
  if (!(root instanceof Element || root instanceof DocumentFragment)) return;
  // Taken first: an unwrapped root hands its descendants to its parent.
  const descendants = Array.from(root.querySelectorAll('*'));
  if (root instanceof Element && !checkElement(root, options)) return;
  const removed: Element[] = [];
  for (const element of descendants) {
    if (removed.some((gone) => gone.contains(element))) continue;
    if (!checkElement(element, options)) removed.push(element);
  }
}

/** Nodes the markup writers checked before they entered the page; the observer skips them once. */
const checkedByWriters = new WeakSet<Node>();

/** Watches `root` for nodes and attributes the component adds by other means than markup. */
export function watchSubtree(root: Element, options: SurfaceGuardOptions): () => void {
  const observer = new MutationObserver((records) => {
    for (const record of records) {
      if (record.type === 'childList') {
        for (const node of Array.from(record.addedNodes)) {
          // Markup the writers checked arrives here too; later changes to it come as records of their own.
          if (checkedByWriters.delete(node)) continue;
          if (root.contains(node)) cleanSubtree(node, options);
        }
      } else if (record.type === 'attributes' && record.target instanceof Element && record.target !== root) {
        const attribute = record.target.getAttributeNodeNS(record.attributeNamespace, record.attributeName ?? '');
        if (attribute) checkAttribute(record.target, attribute);
      }
    }
  });
  observer.observe(root, { subtree: true, childList: true, attributes: true });
  return () => observer.disconnect();
}

type MarkupSetter = (this: Element, markup: string) => void;

interface OriginalWriters {
  setInner: MarkupSetter;
  setOuter: MarkupSetter;
  insertAdjacent: (this: Element, position: InsertPosition, markup: string) => void;
}

let originals: OriginalWriters | null = null;
const guardedRoots = new Map<Element, SurfaceGuardOptions>();

/** The guard of the root that holds `element`: writes into the root itself count too. */
function guardOf(element: Node | null): SurfaceGuardOptions | null {
  if (!(element instanceof Element)) return null;
  for (const [root, options] of guardedRoots) if (root.contains(element)) return options;
  return null;
}

function removeHandlers(root: DocumentFragment): void {
  for (const element of Array.from(root.querySelectorAll('*')))
    for (const attribute of Array.from(element.attributes))
      if (isEventHandler(attribute.name)) element.removeAttributeNode(attribute);
}

/** Whether markup written into `context` gets only its handlers removed: a detached element of the page. */
function isDetachedElementOfPage(context: Element, markup: string): boolean {
  return guardedRoots.size > 0 && !context.isConnected && context.ownerDocument === document && /on/i.test(markup);
}

/**
 * Markup parsed as it would be in an HTML element of `context`, checked; null where no check
 * applies or where parsing in a template would differ (text content, SVG and MathML).
 */
function checkedFragment(context: Node | null, markup: string): DocumentFragment | null {
  if (!originals || !(context instanceof Element)) return null;
  if (context.namespaceURI !== HTML_NAMESPACE || TEXT_CONTENT.has(context.localName)) return null;
  const options = guardOf(context);
  const detached = !options && isDetachedElementOfPage(context, String(markup));
  if (!options && !detached) return null;
  const template = context.ownerDocument.createElement('template');
  const isCopyButton = detached && context.classList.contains(COPY_BUTTON_HOLDER);
  originals.setInner.call(template, isCopyButton ? withoutQuotedHandlers(String(markup)) : String(markup));
  if (options) {
    cleanSubtree(template.content, options);
    for (const node of Array.from(template.content.childNodes)) checkedByWriters.add(node);
  } else removeHandlers(template.content);
  return template.content;
}

function setterOf(name: 'innerHTML' | 'outerHTML'): MarkupSetter {
  const setter = Object.getOwnPropertyDescriptor(Element.prototype, name)?.set;
  if (!setter) throw new Error(`Element.prototype.${name} has no setter`);
  return setter as MarkupSetter;
}

function installWriters(): OriginalWriters {
  const writers: OriginalWriters = {
    setInner: setterOf('innerHTML'),
    setOuter: setterOf('outerHTML'),
    insertAdjacent: Element.prototype.insertAdjacentHTML,
  };
  const innerDescriptor = Object.getOwnPropertyDescriptor(Element.prototype, 'innerHTML');
  const outerDescriptor = Object.getOwnPropertyDescriptor(Element.prototype, 'outerHTML');
  Object.defineProperty(Element.prototype, 'innerHTML', {
    ...innerDescriptor,
    set(this: Element, markup: string) {
      const fragment = checkedFragment(this, markup);
      if (fragment) this.replaceChildren(fragment);
      else writers.setInner.call(this, markup);
    },
  });
  Object.defineProperty(Element.prototype, 'outerHTML', {
    ...outerDescriptor,
    set(this: Element, markup: string) {
      const fragment = checkedFragment(this.parentNode, markup);
      if (fragment) this.replaceWith(fragment);
      else writers.setOuter.call(this, markup);
    },
  });
  Element.prototype.insertAdjacentHTML = function insertAdjacentHTML(position: InsertPosition, markup: string) {
    const where = String(position).toLowerCase();
    const inside = where === 'afterbegin' || where === 'beforeend';
    const outside = where === 'beforebegin' || where === 'afterend';
    const fragment = inside || outside ? checkedFragment(inside ? this : this.parentNode, markup) : null;
    if (!fragment) {
      writers.insertAdjacent.call(this, position, markup);
      return;
    }
    if (where === 'afterbegin') this.prepend(fragment);
    else if (where === 'beforeend') this.append(fragment);
    else if (where === 'beforebegin') this.before(fragment);
    else this.after(fragment);
  };
  return writers;
}

/**
 * Guards `root` (the editor's mount) and everything under it from live markup; answers the way
 * to stop. The markup writers of the page are taken over once; outside guarded roots they work
 * as before.
 */
export function guardEditorDom(root: Element, options: SurfaceGuardOptions): () => void {
  originals ??= installWriters();
  guardedRoots.set(root, options);
  // The root itself is the page's (its id names the mount); what is in it is checked.
  for (const child of Array.from(root.children)) cleanSubtree(child, options);
  const stopWatching = watchSubtree(root, options);
  return () => {
    stopWatching();
    guardedRoots.delete(root);
  };
}
