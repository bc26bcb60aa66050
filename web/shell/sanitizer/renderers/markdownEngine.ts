// The editor's Markdown engine (Lute) turns a document into the markup of the preview and of
// each editing mode. Every engine it creates is wrapped here: what the engine hands the editor
// passes the page's sanitizer, and a document nested deeper than the engine and the page can
// hold is shown as its source instead.

import { sanitizeHtml } from '../sanitizer';
import { isTooDeep, MAX_NESTING, sourceMarkup, type EditorView } from '../sourceFallback';
import { operation } from './globals';

/**
 * The engine's operations whose answer the editor sets as markup: Markdown or pasted HTML to
 * the preview and to the DOM of each editing mode (`Md2HTML`, `Md2VditorIRDOM`,
 * `SpinVditorDOM`, `HTML2VditorDOM`, …). Operations answering Markdown or JSON end otherwise.
 */
const MARKUP_OPERATION = /(?:DOM|HTML)$/;

/**
 * For the operations the editor shows a document with: the view they fill and, when their input
 * is markup rather than Markdown, the engine's operation that gives that markup's Markdown.
 */
const DOCUMENT_OPERATIONS: Record<string, { view: EditorView; markdownOf?: string }> = {
  Md2HTML: { view: 'preview' },
  Md2VditorDOM: { view: 'wysiwyg' },
  SpinVditorDOM: { view: 'wysiwyg', markdownOf: 'VditorDOM2Md' },
  HTML2VditorDOM: { view: 'wysiwyg', markdownOf: 'HTML2Md' },
  Md2VditorIRDOM: { view: 'ir' },
  SpinVditorIRDOM: { view: 'ir', markdownOf: 'VditorIRDOM2Md' },
  HTML2VditorIRDOM: { view: 'ir', markdownOf: 'HTML2Md' },
  Md2VditorSVDOM: { view: 'sv' },
  SpinVditorSVDOM: { view: 'sv' },
  HTML2VditorSVDOM: { view: 'sv', markdownOf: 'HTML2Md' },
};

/**
 * The raw HTML of an HTML block, as the engine places it in an editing mode's preview pane
 * (the Markdown itself sits escaped in the code element before it).
 */
const HTML_BLOCK_PREVIEW =
  /(data-type="html-block"[^>]*>(?:<pre[^>]*>)?<code[^>]*>[^<]*<\/code><\/pre><pre class="vditor-(?:wysiwyg|ir)__preview" data-render="2">)([\s\S]*?)(<\/pre><\/div>)/g;

/**
 * The engine's markup made safe. An HTML block's raw HTML is sanitized on its own first: left
 * unbalanced (an open `<math>` or `<style>`) it would swallow every block after it when the
 * whole is parsed, and the editing modes read the document's text back from that DOM, so the
 * rest of the document would be lost. Then the whole passes the sanitizer. Answers that are
 * not strings pass as they are.
 */
function sanitizeEngineOutput(markup: unknown): unknown {
  if (typeof markup !== 'string') return markup;
  const balanced = markup.replace(
    HTML_BLOCK_PREVIEW,
    (_whole, open: string, raw: string, close: string) => open + sanitizeHtml(raw) + close,
  );
  return sanitizeHtml(balanced);
}

type Engine = Record<string, unknown>;

/**
 * Markup that may hold a document too deep to show: more containers than the limit, or a source
 * already shown as an HTML block. Anything else is rendered without converting it first, which
 * keeps the engine's work per keystroke as it was.
 */
function mayBeTooDeep(markup: string): boolean {
  if (markup.includes('data-type="html-block"')) return true;
  let containers = 0;
  for (const _container of markup.matchAll(/<(?:blockquote|li)\b/g)) {
    containers += 1;
    if (containers > MAX_NESTING) return true;
  }
  return false;
}

/**
 * The Markdown an operation shows, or null when it cannot be told or cannot be too deep. The
 * editor marks the caret in markup with a `<wbr>` element, which the engine drops from the text
 * of an HTML block; as the engine's caret mark it stays in that text.
 */
function markdownOfInput(engine: Engine, markdownOf: string | undefined, input: unknown, caret: string): string | null {
  if (typeof input !== 'string') return null;
  if (!markdownOf) return input;
  if (!mayBeTooDeep(input)) return null;
  const convert = operation(engine, markdownOf);
  try {
    const markdown = convert?.call(engine, caret ? input.replace(/<wbr\s*\/?>/g, caret) : input);
    return typeof markdown === 'string' ? markdown : null;
  } catch {
    return null;
  }
}

/** A document operation: the source when the document is too deep for the engine, else its sanitized markup. */
function showDocument(
  engine: Engine,
  run: (args: unknown[]) => unknown,
  role: { view: EditorView; markdownOf?: string },
  caret: string,
) {
  return (...args: unknown[]) => {
    const markdown = markdownOfInput(engine, role.markdownOf, args[0], caret);
    if (markdown !== null && isTooDeep(markdown)) return sanitizeHtml(sourceMarkup(role.view, markdown, caret));
    let markup: unknown;
    try {
      markup = run(args);
    } catch (error) {
      // Nesting the estimate does not see (emphasis inside emphasis, …) still overflows the stack.
      if (!(error instanceof RangeError) || markdown === null) throw error;
      return sanitizeHtml(sourceMarkup(role.view, markdown, caret));
    }
    return sanitizeEngineOutput(markup);
  };
}

function guardEngine(engine: Engine, caret: string): Engine {
  // for…in: the engine's operations may sit on its prototype.
  for (const name in engine) {
    const original = operation(engine, name);
    if (!original || !MARKUP_OPERATION.test(name)) continue;
    const run = (args: unknown[]) => original.apply(engine, args);
    const role = DOCUMENT_OPERATIONS[name];
    engine[name] = role
      ? showDocument(engine, run, role, caret)
      : (...args: unknown[]) => sanitizeEngineOutput(run(args));
  }
  return engine;
}

/** Guards every engine `Lute.New()` creates; `Lute.Caret` is the engine's caret mark in Markdown. */
export function guardMarkdownEngine(lute: Record<string, unknown>): boolean {
  const create = operation(lute, 'New');
  if (!create) return false;
  const caret = typeof lute.Caret === 'string' ? lute.Caret : '';
  lute.New = (...args: unknown[]) => guardEngine(create.apply(lute, args) as Engine, caret);
  return true;
}
