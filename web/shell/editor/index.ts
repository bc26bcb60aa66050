// The editor integration: the component's instance, its configuration and change hook, the
// font size, and the small insert operations and menus.

export { onEditorInput } from './changeHook';
export { applyFontSize } from './fontSize';
export { insertTable, insertText, showFormatMenu, showInsertMenu } from './insert';
export { buildStartupOptions, ensureVditorInitialized, onEditorReady, switchEditorMode } from './instance';
export { installRendererAdapters as installEditor } from './rendererAdapters';
