// The change hook: an edit in the active editing surface is reported to whoever follows the
// editor (the library marks the open document unsaved, the auto-save and the draft backup
// restart). Text replaced by the page itself (setValue) fires no input event, so it never counts
// as an edit.

import { currentEditingSurface } from './component';

const listeners = new Set<() => void>();
let hookedSurface: HTMLElement | null = null;

function onEdit(): void {
  for (const listener of [...listeners]) listener();
}

/** Calls `listener` after every edit the user makes in the editor; answers the unsubscribe. */
export function onEditorInput(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Hooks the surface of the current instance; a re-created instance moves the hook over. */
export function attachChangeHook(): void {
  const surface = currentEditingSurface();
  if (surface === hookedSurface) return;
  hookedSurface?.removeEventListener('input', onEdit);
  surface?.addEventListener('input', onEdit);
  hookedSurface = surface;
}

/** Text the page inserts or rewrites for the user (an upload's links) counts as their edit. */
export function reportEditorEdit(): void {
  onEdit();
}
