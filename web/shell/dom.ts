// The one small element helper of the page. Text is always set as text; markup only enters
// through the explicit `html` property, which callers use for their own fixed markup.

type Attributes = Record<string, string | number | boolean | null | undefined>;

export interface ElementSpec {
  className?: string;
  id?: string;
  text?: string;
  html?: string;
  style?: Partial<CSSStyleDeclaration> | string;
  attrs?: Attributes;
  on?: { [K in keyof HTMLElementEventMap]?: (event: HTMLElementEventMap[K]) => void };
}

export function el<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  spec: ElementSpec = {},
  children: (Node | string | null | undefined)[] = [],
): HTMLElementTagNameMap[K] {
  const node = document.createElement(tag);
  if (spec.className) node.className = spec.className;
  if (spec.id) node.id = spec.id;
  if (typeof spec.style === 'string') node.style.cssText = spec.style;
  else if (spec.style) Object.assign(node.style, spec.style);
  for (const [name, value] of Object.entries(spec.attrs ?? {})) {
    if (value === null || value === undefined || value === false) continue;
    node.setAttribute(name, value === true ? '' : String(value));
  }
  if (spec.html !== undefined) node.innerHTML = spec.html;
  else if (spec.text !== undefined) node.textContent = spec.text;
  for (const [type, handler] of Object.entries(spec.on ?? {})) {
    node.addEventListener(type, handler as EventListener);
  }
  for (const child of children) {
    if (child === null || child === undefined) continue;
    node.append(child);
  }
  return node;
}

export function byId<T extends HTMLElement = HTMLElement>(id: string): T | null {
  return document.getElementById(id) as T | null;
}
