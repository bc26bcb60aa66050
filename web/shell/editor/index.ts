// The editor integration: the component's instance, its configuration and change hook, the
// font size, and the small insert operations and menus.

import Vditor from 'vditor';
import 'vditor/dist/index.css';
import './editor.css';
import { applyFontSize } from './fontSize';
import { insertTable, insertText, showFormatMenu, showInsertMenu } from './insert';
import { buildStartupOptions, createVditorInstance, switchEditorMode } from './instance';
import { installRendererAdapters } from './rendererAdapters';

export function installEditor(): void {
  installRendererAdapters();
  Object.assign(window, {
    Vditor,
    buildEditorOptions: buildStartupOptions,
    createVditorInstance,
    switchEditorMode,
    applyFontSize,
    insertText,
    insertTable,
    showInsertMenu,
    showFormatMenu,
  });
}
