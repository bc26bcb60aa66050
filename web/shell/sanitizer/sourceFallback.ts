// The editor's Markdown engine walks a document's tree recursively, and the page's DOM nests
// as deep as the document: a thousand nested quotes or lists overflow the engine's stack or
// take it half a minute, and the text after them was lost. Such a document is shown as its
// source instead, in a form each editing mode reads back as exactly the same text. Pure.

import { escapeHtml } from '../messages/strings';

/** Deeper documents are shown as source; real documents stay far below this. */
export const MAX_NESTING = 64;

/** Where the editor shows markup: its three editing modes and the split view's preview. */
export type EditorView = 'wysiwyg' | 'ir' | 'sv' | 'preview';

// A container marker at the start of what is left of a line, after any indentation: a quote
// marker or a list item marker (a bullet, or a number with "." or ")", followed by a blank or
// the line's end), with the one blank that belongs to it.
const CONTAINER_MARKER = /^([ \t]*)(?:>|(?:[-+*]|\d{1,9}[.)])(?=[ \t]|$))[ \t]?/;

function columns(blank: string): number {
  let width = 0;
  for (const char of blank) width += char === '\t' ? 4 - (width % 4) : 1;
  return width;
}

/**
 * An upper bound of the document's nesting: per line, its container markers (several may
 * follow each other: "> > -") plus one level for every two columns of indentation before them.
 */
export function nestingDepth(markdown: string): number {
  let deepest = 0;
  for (const line of markdown.split('\n')) {
    let rest = line;
    let depth = 0;
    let indent = 0;
    for (let match = CONTAINER_MARKER.exec(rest); match; match = CONTAINER_MARKER.exec(rest)) {
      indent += columns(match[1] ?? '');
      depth += 1;
      rest = rest.slice(match[0].length);
    }
    deepest = Math.max(deepest, depth + Math.floor(indent / 2));
  }
  return deepest;
}

export function isTooDeep(markdown: string): boolean {
  return nestingDepth(markdown) > MAX_NESTING;
}

/**
 * Markup showing `markdown` as its source in `view`. The editing modes keep it as an HTML block
 * whose text the engine reads back unchanged (it decodes entities in that text once, so every
 * "&" is written twice-escaped), edited in its code element; its preview, which the engine does
 * not read back, takes no typing. The split view's source side reads its text as it stands; the
 * preview shows a code block. The engine's caret mark becomes the editor's caret element.
 */
export function sourceMarkup(view: EditorView, markdown: string, caret: string): string {
  // The caret mark is a character escaping leaves alone.
  const withCaret = (text: string) => (caret ? text.split(caret).join('<wbr>') : text);
  const shown = escapeHtml(caret ? markdown.split(caret).join('') : markdown);
  const stored = withCaret(escapeHtml(markdown.replace(/&/g, '&amp;')));
  switch (view) {
    case 'wysiwyg':
      return (
        `<div class="vditor-wysiwyg__block" data-type="html-block" data-block="0"><pre><code>${stored}</code></pre>` +
        `<pre class="vditor-wysiwyg__preview" data-render="2" contenteditable="false"><pre>${shown}</pre></pre></div>`
      );
    case 'ir':
      return (
        `<div class="vditor-ir__node" data-type="html-block" data-block="0"><pre class="vditor-ir__marker--pre vditor-ir__marker">` +
        `<code data-type="html-block">${stored}</code></pre><pre class="vditor-ir__preview" data-render="2" contenteditable="false"><pre>${shown}</pre></pre></div>`
      );
    case 'sv':
      return `<span data-type="text">${withCaret(escapeHtml(markdown))}</span>`;
    case 'preview':
      return `<pre><code class="language-markdown">${shown}</code></pre>`;
  }
}
