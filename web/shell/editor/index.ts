// The editor integration: the component's instance, its configuration and change hook, the
// font size, and the small insert operations and menus.

import { ensureVditorInitialized } from './instance';
import { installRendererAdapters } from './rendererAdapters';

export { onEditorInput } from './changeHook';
export { applyFontSize } from './fontSize';
export { insertTable, insertText, showFormatMenu, showInsertMenu } from './insert';
export { buildStartupOptions, ensureVditorInitialized, onEditorReady, switchEditorMode } from './instance';

/** Takes over the editor's renderers before it loads them, and publishes the wait for the editor. */
export function installEditor(): void {
  installRendererAdapters();
  // Feature modules loaded later, and scripts the desktop program runs, wait for the editor here.
  window.ensureVditorInitialized = ensureVditorInitialized;
}
