// Pasted and dropped HTML is outside text like a document. The component parses it itself in
// detached elements of the page before its Markdown engine sees it, and an image's error handler
// in a detached element runs all the same; so the HTML passes the page's sanitizer before the
// component reads it. A clipboard's data cannot be changed in place: the event is stopped and
// the same event, with the sanitized HTML and everything else the clipboard held, takes its place.

import { sanitizeHtml } from '../sanitizer';

const HTML_TYPE = 'text/html';

/** Events this guard made; they already carry sanitized HTML. */
const replacements = new WeakSet<Event>();

/** A copy of `data` whose HTML is `html`; files and other types are kept. */
function withHtml(data: DataTransfer, html: string): DataTransfer {
  const copy = new DataTransfer();
  for (const type of data.types) {
    if (type === 'Files') continue;
    copy.setData(type, type === HTML_TYPE ? html : data.getData(type));
  }
  for (const file of Array.from(data.files)) copy.items.add(file);
  return copy;
}

function replacement(event: ClipboardEvent | DragEvent, data: DataTransfer): Event {
  if (event instanceof DragEvent)
    return new DragEvent(event.type, {
      bubbles: true,
      cancelable: true,
      composed: true,
      clientX: event.clientX,
      clientY: event.clientY,
      screenX: event.screenX,
      screenY: event.screenY,
      dataTransfer: data,
    });
  return new ClipboardEvent(event.type, { bubbles: true, cancelable: true, composed: true, clipboardData: data });
}

function sanitizeTransfer(event: Event): void {
  if (replacements.has(event)) return;
  const data =
    event instanceof ClipboardEvent ? event.clipboardData : event instanceof DragEvent ? event.dataTransfer : null;
  if (!data || !data.types.includes(HTML_TYPE)) return;
  const html = data.getData(HTML_TYPE);
  if (!html.trim()) return;
  let safe: Event;
  try {
    safe = replacement(event as ClipboardEvent | DragEvent, withHtml(data, sanitizeHtml(html)));
  } catch (error) {
    // A browser that cannot make clipboard data keeps its own paste; the page's policy still
    // runs nothing of it.
    console.error('Pasted HTML could not be sanitized before the editor read it:', error);
    return;
  }
  event.preventDefault();
  event.stopImmediatePropagation();
  replacements.add(safe);
  event.target?.dispatchEvent(safe);
}

/** Sanitizes HTML pasted or dropped anywhere under `root` before the component reads it. */
export function guardPastedHtml(root: Element): () => void {
  root.addEventListener('paste', sanitizeTransfer, true);
  root.addEventListener('drop', sanitizeTransfer, true);
  return () => {
    root.removeEventListener('paste', sanitizeTransfer, true);
    root.removeEventListener('drop', sanitizeTransfer, true);
  };
}
