// The one editor instance: its creation with the start-up configuration, the ready step, and
// its re-creation in another editing mode.

import Vditor from 'vditor';
import { isDesktopProgram } from '../../bridge/shellInterface';
import { errorMessage } from '../errors';
import { sanitizeHtml } from '../sanitizer';
import { text } from '../i18n/lookup';
import type { EditorMode } from '../settings/record';
import { hideLoading } from '../startup/loading';
import { attachChangeHook } from './changeHook';
import { applyFontSize } from './fontSize';
import { isEditorMode, modeLabel, storedEditorMode, storeEditorMode } from './modes';
import { buildEditorOptions, type EditorOptions } from './options';
import { loadEditorIcons } from './editorIcons';

const MOUNT_ID = 'vditor';

let startupOptions: EditorOptions | null = null;
let resolveCreation: ((instance: Vditor) => void) | null = null;

/** The upload's answer is a message the component shows as markup. */
async function uploadChosenFiles(files: File[]): Promise<string | null> {
  const answer = typeof window.uploadFiles === 'function' ? await window.uploadFiles(files, true) : null;
  return typeof answer === 'string' ? sanitizeHtml(answer) : answer;
}

/** Builds the start-up configuration; every instance of this page derives from it. */
export function buildStartupOptions(): EditorOptions {
  startupOptions = buildEditorOptions({
    placeholder: text('startEditing', '开始编辑...支持 Markdown 语法'),
    servedLocally: isDesktopProgram() || window.location.protocol === 'file:',
    nightMode: window.nightMode === true,
    mode: storedEditorMode(),
    showOutline: window.userSettings?.showOutline === true,
    mediaEmbeds: window.userSettings?.allowMediaEmbeds === true,
    upload: uploadChosenFiles,
    after: onFirstReady,
  });
  return startupOptions;
}

function mount(options: EditorOptions): Vditor {
  loadEditorIcons(options.cdn);
  const instance = new Vditor(MOUNT_ID, options as unknown as IOptions);
  window.vditor = instance;
  return instance;
}

function applyFontSizeSetting(): void {
  if (window.userSettings?.fontSize) applyFontSize(window.userSettings.fontSize);
}

/** The workspace and the slash panel wait for the text engine to settle, either way. */
function afterTextEngineSettles(run: () => void): void {
  if (typeof window.wasmTextEngineGateway?.ensureReady !== 'function' || typeof window.ensureWasmTextEngineReady !== 'function') {
    run();
    return;
  }
  window.ensureWasmTextEngineReady().then(run, run);
}

function onFirstReady(): void {
  window.vditorReady = true;
  hideLoading();
  window.initInlineImageTools?.();
  console.log('%cQuillory', 'font-size: 48px; font-weight: bold; color: #4a90e2;');
  applyFontSizeSetting();
  afterTextEngineSettles(() => {
    window.startWorkspace?.();
    window.initSlashCommands?.();
  });
  window.installMenuCloseHandler?.();
  attachChangeHook();
  window.appLifecycle?.init?.();
  const resolve = resolveCreation;
  resolveCreation = null;
  if (resolve && window.vditor) resolve(window.vditor as Vditor);
}

/** A re-created instance takes over the page's bindings from the one it replaces. */
function onRecreated(): void {
  attachChangeHook();
  window.initSlashCommands?.();
  window.wireMenus?.();
  window.initInlineImageTools?.();
  applyFontSizeSetting();
}

/** Creates the first instance; `onReady` gets it once the component has loaded its engine. */
export function createVditorInstance(onReady: (instance: Vditor) => void): void {
  resolveCreation = onReady;
  mount(startupOptions ?? buildStartupOptions());
}

function recreate(mode: EditorMode, value: string): void {
  const base = startupOptions ?? buildStartupOptions();
  // Night mode can be toggled while the page runs; a new instance follows the current choice.
  const theme = window.nightMode ? 'dark' : 'classic';
  mount({ ...base, theme, mode, value, after: onRecreated });
}

/**
 * Re-creates the editor in another mode with the same text. A failure after the old instance
 * was removed brings an instance back in the start-up mode with that text, so nothing is lost.
 */
export function switchEditorMode(mode: string): void {
  const current = window.vditor as Vditor | null;
  if (!current || !isEditorMode(mode)) return;
  if (window.isLongFileMode) {
    window.showMessage?.(text('longFileModeSwitchBlocked', '超长文件模式下无法切换编辑模式'), 'warning');
    return;
  }
  let value: string | null = null;
  let removalStarted = false;
  try {
    value = current.getValue();
    storeEditorMode(mode);
    removalStarted = true;
    current.destroy();
    recreate(mode, value);
    window.showMessage?.(`${text('switchedTo', '已切换到')}${modeLabel(mode)}`, 'success');
  } catch (error) {
    console.error('切换编辑器模式失败', error);
    window.showMessage?.(`${text('switchFailed', '切换失败：')}${errorMessage(error)}`, 'error');
    // Before the old instance is gone it still holds the text; replacing it would only risk it.
    if (removalStarted && window.vditor === current) recreate((startupOptions ?? buildStartupOptions()).mode, value ?? '');
  }
}
