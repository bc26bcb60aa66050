// What the page shows after the library was rebuilt from the service.

import { chooseStartDocument } from '../library/entries';
import { lastOpenedId } from '../library/store';

/** Renders the list and opens `name` when present, else the start document, else the welcome document. */
export async function renderAndOpen(name: string | undefined, welcomeWhenEmpty: boolean): Promise<void> {
  // The live text was taken into the rebuilt library already; opening must not save the old id's
  // editor text over a version the user or the service just chose.
  window.currentFileId = null;
  await window.loadFiles?.();
  if (window.deferInitialFileOpen) return;
  const named = name ? window.files.find((entry) => entry.name === name && entry.type === 'file') : undefined;
  const target = named ?? chooseStartDocument(window.files, window.userSettings?.defaultFileOpening ?? 'lastEdited', lastOpenedId());
  if (target) await window.openFile?.(target.id);
  else if (welcomeWhenEmpty && window.files.length === 0) await window.createDefaultFile?.();
}
