// The seam to long-file mode: the plain text area that replaces the rich editor for very long
// documents. Until that mode's module is present, every document goes to the rich editor.

const LONG_TEXT_CHARACTERS = 220000;
const LONG_TEXT_LINES = 6000;

/** At least 220000 characters or 6000 lines (an empty text has one line). */
export function isLongText(text: string): boolean {
  if (text.length >= LONG_TEXT_CHARACTERS) return true;
  let lines = 1;
  for (let index = text.indexOf('\n'); index !== -1; index = text.indexOf('\n', index + 1)) {
    lines += 1;
    if (lines >= LONG_TEXT_LINES) return true;
  }
  return false;
}

export function isLongFileActiveFor(id: string | null): boolean {
  const state = window.longFileEditorState;
  return !!state?.active && id !== null && String(state.fileId) === String(id);
}

/** False when the mode is unavailable; the caller then uses the rich editor. */
export function enterLongFileMode(id: string, text: string): boolean {
  return typeof window.enterLongFileMode === 'function' && window.enterLongFileMode(id, text) === true;
}

export function leaveLongFileMode(): void {
  window.leaveLongFileMode?.();
}

export function longFileTextArea(): HTMLTextAreaElement | null {
  return document.getElementById('longFileTextarea') as HTMLTextAreaElement | null;
}

export function replaceLongFileText(text: string): void {
  const area = longFileTextArea();
  if (area) area.value = text;
  window.scheduleLongFilePreview?.();
}
