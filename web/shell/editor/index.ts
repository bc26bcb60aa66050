// The editor integration: the component's wrapper and instance, its configuration and change
// hook, the font size, and the small insert operations and menus.

import { followNightMode } from './instance';
import { installRendererAdapters } from './rendererAdapters';

export { onEditorInput } from './changeHook';
export { applyFontSize } from './fontSize';
export { insertAtCaret, insertMarkdown, insertTable, insertText, showFormatMenu, showInsertMenu } from './insert';
export {
  buildStartupOptions,
  editorCreation,
  ensureVditorInitialized,
  onEditorReady,
  switchEditorMode,
} from './instance';

/** Takes over the editor's renderers before it loads them and lets the editor follow night mode. */
export function installEditor(): void {
  installRendererAdapters();
  followNightMode();
}
