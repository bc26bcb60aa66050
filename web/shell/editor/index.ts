// The editor integration: the component's wrapper and instance, its configuration and change
// hook, the font size, and the small insert operations and menus.

import { editorInstance, isEditorReady } from './component';
import { ensureVditorInitialized, followNightMode } from './instance';
import { installRendererAdapters } from './rendererAdapters';

export { onEditorInput } from './changeHook';
export { applyFontSize } from './fontSize';
export { insertTable, insertText, showFormatMenu, showInsertMenu } from './insert';
export { buildStartupOptions, ensureVditorInitialized, onEditorReady, switchEditorMode } from './instance';

/**
 * Takes over the editor's renderers before it loads them, lets the editor follow night mode,
 * and publishes read-only views of the editor for scripts outside the page (feature modules
 * loaded later, scripts the desktop program runs): the instance, its readiness and the wait.
 */
export function installEditor(): void {
  installRendererAdapters();
  followNightMode();
  Object.defineProperties(window, {
    vditor: { get: editorInstance, configurable: true, enumerable: true },
    vditorReady: { get: isEditorReady, configurable: true, enumerable: true },
    ensureVditorInitialized: { value: ensureVditorInitialized, configurable: true, enumerable: true },
  });
}
