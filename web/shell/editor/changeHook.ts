// The change hook: an edit in the active editing surface marks the open document unsaved and
// lets auto-save and draft recovery know. Text replaced by the page itself (setValue) fires no
// input event, so it never counts as an edit.

import { currentEditingSurface } from './surface';

let hookedSurface: HTMLElement | null = null;

function onEdit(): void {
  const fileId = window.currentFileId;
  if (!fileId) return;
  window.unsavedChanges[fileId] = true;
  window.startAutoSave?.();
  window.draftRecovery?.markDirty?.();
}

/** Hooks the surface of the current instance; a re-created instance moves the hook over. */
export function attachChangeHook(): void {
  const surface = currentEditingSurface();
  if (surface === hookedSurface) return;
  hookedSurface?.removeEventListener('input', onEdit);
  surface?.addEventListener('input', onEdit);
  hookedSurface = surface;
}
