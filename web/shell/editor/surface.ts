// The active editing surface: the element the user types into in the instance's current mode.

import { isEditorMode } from './modes';

interface EditorPart {
  element?: HTMLElement;
}

/** The component's inner record, as far as the page reads it. */
export interface InnerEditor {
  currentMode?: string;
  mode?: string;
  wysiwyg?: EditorPart;
  ir?: EditorPart;
  sv?: EditorPart;
}

const SURFACE_ORDER = ['wysiwyg', 'ir', 'sv'] as const;

/**
 * The inner record's current mode (else its configured mode, else `configuredMode`) names the
 * part; a missing part falls back to the first present in the order wysiwyg, ir, sv.
 */
export function activeEditingSurface(
  inner: InnerEditor | null | undefined,
  configuredMode?: string,
): HTMLElement | null {
  if (!inner) return null;
  const mode = [inner.currentMode, inner.mode, configuredMode].find(isEditorMode);
  const named = mode ? inner[mode]?.element : undefined;
  if (named) return named;
  for (const part of SURFACE_ORDER) {
    const element = inner[part]?.element;
    if (element) return element;
  }
  return null;
}

/** The active editing surface of the page's editor instance. */
export function currentEditingSurface(): HTMLElement | null {
  const instance = window.vditor as { vditor?: InnerEditor } | null;
  return activeEditingSurface(instance?.vditor);
}
