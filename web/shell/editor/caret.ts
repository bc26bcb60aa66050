// The caret in the editing surface, kept while a dialog with a field of its own has the focus:
// focusing the surface again afterwards would put the caret at its start, and an insert there.

import { currentEditingSurface } from './component';

/** Where the caret is in the editing surface, or null when the selection is elsewhere. */
export function editorCaret(): Range | null {
  const surface = currentEditingSurface();
  const selection = getSelection();
  if (!surface || !selection || selection.rangeCount === 0) return null;
  const range = selection.getRangeAt(0);
  return surface.contains(range.startContainer) ? range.cloneRange() : null;
}

/** Puts the caret back where `editorCaret` found it, when that place is still in the document. */
export function restoreEditorCaret(caret: Range | null): void {
  const surface = currentEditingSurface();
  if (!caret || !surface?.contains(caret.startContainer)) return;
  surface.focus({ preventScroll: true });
  const selection = getSelection();
  selection?.removeAllRanges();
  selection?.addRange(caret);
}
