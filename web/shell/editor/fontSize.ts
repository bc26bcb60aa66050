// The font-size setting on the editor and the long-file editor. The style rule in the head is
// what keeps content the component renders later (new blocks, a re-created instance) at the
// chosen size; the inline styles only update what is already on screen.

import { byId } from '../dom';
import { hasEditor } from './component';

const LINE_HEIGHT = '1.6';
const STYLE_ID = 'vditor-font-size-style';
const SIZED_BLOCKS = '.vditor-wysiwyg__pre, .vditor-ir__preview, .vditor-reset, .vditor-ir__input, .vditor-sv';
const SIZED_INPUTS = '.vditor-ir__input, textarea, .vditor-wysiwyg';
const RULE_SELECTORS = [
  '.vditor-ir',
  '.vditor-ir pre.vditor-reset',
  '.vditor-wysiwyg',
  '.vditor-wysiwyg pre.vditor-reset',
  '.vditor-sv',
  '.vditor-content',
  '.vditor-reset',
];

/** The head rule for a size; the size is a setting value such as "16px". */
export function fontSizeRule(size: string): string {
  return `${RULE_SELECTORS.join(', ')} { font-size: ${size} !important; line-height: ${LINE_HEIGHT} !important; }`;
}

function sizeText(element: HTMLElement, size: string): void {
  element.style.fontSize = size;
  element.style.lineHeight = LINE_HEIGHT;
}

// Only a plain length reaches the style sheet; anything else in a stored setting is ignored.
const CSS_LENGTH = /^\d+(\.\d+)?(px|pt|em|rem|%)$/;

/** Sizes the editor's text; a value that is not a plain CSS length changes nothing. */
export function applyFontSize(size: string): void {
  if (typeof size !== 'string' || !CSS_LENGTH.test(size)) return;
  for (const id of ['longFileTextarea', 'longFilePreview']) {
    const element = byId(id);
    if (element) sizeText(element, size);
  }
  const mount = byId('vditor');
  if (hasEditor() && mount) {
    for (const element of mount.querySelectorAll<HTMLElement>(SIZED_BLOCKS)) sizeText(element, size);
    for (const element of mount.querySelectorAll<HTMLElement>(SIZED_INPUTS)) element.style.fontSize = size;
  }
  byId(STYLE_ID)?.remove();
  const style = document.createElement('style');
  style.id = STYLE_ID;
  style.textContent = fontSizeRule(size);
  document.head.append(style);
}
