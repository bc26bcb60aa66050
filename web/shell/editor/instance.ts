// The one editor instance: its creation with the start-up configuration, the ready step, and
// its re-creation in another editing mode.

import 'vditor/dist/index.css';
import './editor.css';
import { errorMessage } from '../errors';
import { text } from '../i18n/lookup';
import type { EditorMode } from '../settings/record';
import { settingsState } from '../settings/store';
import { isNightMode, onNightModeChange } from '../theme/nightMode';
import { isDesktopProgram } from '../../bridge/shellInterface';
import { showMessage } from '../messages';
import { hideLoading } from '../startup/loading';
import { attachChangeHook } from './changeHook';
import {
  createEditor,
  destroyEditor,
  editorInstance,
  editorText,
  type EditorInstance,
  hasEditor,
  isEditorReady,
  markEditorReady,
  setEditorNight,
} from './component';
import { applyFontSize } from './fontSize';
import { isEditorMode, modeLabel, storedEditorMode, storeEditorMode } from './modes';
import { buildEditorOptions, withNightMode, type EditorOptions } from './options';
import { runFeature } from '../featureModules';
import { loadEditorIcons } from './editorIcons';
import { guardEditorDom } from '../sanitizer/surfaceGuard';
import { handleCopyButtons } from './copyButtons';
import { showImageViewer } from './imageViewer';
import { handleDiagramLinks, openDocumentLink } from './linkOpening';
import { guardPastedHtml } from './pasteGuard';
import { watchChartContainers } from '../charts/containers';

const MOUNT_ID = 'vditor';

let startupOptions: EditorOptions | null = null;
let resolveCreation: ((instance: EditorInstance) => void) | null = null;
let creation: Promise<EditorInstance> | null = null;
const readyListeners = new Set<(kind: 'created' | 'recreated') => void>();

/**
 * Calls `listener` each time an instance becomes ready: the first one ("created") and each one
 * made by a mode switch ("recreated"), so parts bound to the instance can bind again.
 */
export function onEditorReady(listener: (kind: 'created' | 'recreated') => void): () => void {
  readyListeners.add(listener);
  return () => readyListeners.delete(listener);
}

function tellReady(kind: 'created' | 'recreated'): void {
  for (const listener of [...readyListeners]) listener(kind);
}

/**
 * Pasted and dropped files, in every editing mode: uploads turn them into links. The answer is
 * null because the upload reports its own outcome; a string would be shown as the component's tip.
 */
async function uploadPastedFiles(files: File[]): Promise<null> {
  try {
    await runFeature('uploadFiles', files, true);
  } catch (error) {
    console.error('Upload error:', error);
  }
  return null;
}

/** Builds the start-up configuration; every instance of this page derives from it. */
export function buildStartupOptions(): EditorOptions {
  startupOptions = buildEditorOptions({
    placeholder: text('startEditing', '开始编辑...支持 Markdown 语法'),
    servedLocally: isDesktopProgram() || window.location.protocol === 'file:',
    nightMode: isNightMode(),
    mode: storedEditorMode(),
    showOutline: settingsState().showOutline,
    mediaEmbeds: settingsState().allowMediaEmbeds,
    upload: uploadPastedFiles,
    openLink: openDocumentLink,
    showImage: (image) => showImageViewer(image, isNightMode()),
    after: onFirstReady,
  });
  return startupOptions;
}

let guardedMount: HTMLElement | null = null;

/**
 * The mount holds every instance: its guards stay for the page's life. Whatever the component
 * does in it, no document content becomes live markup there, pasted HTML is sanitized first,
 * the code blocks' copy buttons work without inline handlers, and diagram links open cut from
 * the page.
 */
function guardMount(): void {
  const element = document.getElementById(MOUNT_ID);
  if (!element || element === guardedMount) return;
  guardedMount = element;
  guardEditorDom(element, { playersAllowed: () => settingsState().allowMediaEmbeds });
  guardPastedHtml(element);
  handleCopyButtons(element);
  handleDiagramLinks(element);
  watchChartContainers(element);
}

function mount(options: EditorOptions): void {
  guardMount();
  loadEditorIcons(options.cdn);
  createEditor(MOUNT_ID, options);
}

function applyFontSizeSetting(): void {
  applyFontSize(settingsState().fontSize);
}

function onFirstReady(): void {
  markEditorReady();
  hideLoading();
  console.log('%cQuillory', 'font-size: 48px; font-weight: bold; color: #4a90e2;');
  applyFontSizeSetting();
  attachChangeHook();
  tellReady('created');
  settleCreation();
}

/** Answers the callers waiting for the instance that just became ready. */
function settleCreation(): void {
  const resolve = resolveCreation;
  resolveCreation = null;
  const instance = editorInstance();
  if (resolve && instance) resolve(instance);
}

/** A re-created instance takes over the page's bindings from the one it replaces. */
function onRecreated(): void {
  markEditorReady();
  attachChangeHook();
  applyFontSizeSetting();
  tellReady('recreated');
  settleCreation();
}

/** The pending or settled creation of the editor instance; null before the first wait. */
export function editorCreation(): Promise<EditorInstance> | null {
  return creation;
}

/**
 * The editor instance, ready for text; scripts outside the page use what it answers. The first
 * call creates it; later calls share that promise. A failed creation is forgotten so the next
 * call tries again.
 */
export function ensureVditorInitialized(): Promise<EditorInstance> {
  const ready = isEditorReady() ? editorInstance() : null;
  if (ready) return Promise.resolve(ready);
  creation ??= new Promise<EditorInstance>((resolve) => {
    resolveCreation = resolve;
    mount(startupOptions ?? buildStartupOptions());
  }).catch((error: unknown) => {
    creation = null;
    throw error;
  });
  return creation;
}

function recreate(mode: EditorMode, value: string): void {
  const base = startupOptions ?? buildStartupOptions();
  // Callers that wait meanwhile get the new instance once it is ready, not the removed one.
  creation = new Promise<EditorInstance>((resolve) => {
    resolveCreation = resolve;
  });
  try {
    // Night mode can be toggled while the page runs; a new instance follows the current choice.
    mount(withNightMode({ ...base, mode, value, after: onRecreated }, isNightMode()));
  } catch (error) {
    // Forgotten, so the next wait creates an instance afresh.
    creation = null;
    resolveCreation = null;
    throw error;
  }
}

/**
 * Re-creates the editor in another mode with the same text. A failure after the old instance
 * was removed brings an instance back in the start-up mode with that text, so nothing is lost.
 */
export function switchEditorMode(mode: string): void {
  if (!hasEditor() || !isEditorMode(mode)) return;
  if (window.isLongFileMode) {
    showMessage(text('longFileModeSwitchBlocked', '超长文件模式下无法切换编辑模式'), 'warning');
    return;
  }
  let value: string | null = null;
  let removalStarted = false;
  try {
    value = editorText();
    storeEditorMode(mode);
    removalStarted = true;
    destroyEditor();
    recreate(mode, value);
    showMessage(`${text('switchedTo', '已切换到')}${modeLabel(mode)}`, 'success');
  } catch (error) {
    console.error('切换编辑器模式失败', error);
    showMessage(`${text('switchFailed', '切换失败：')}${errorMessage(error)}`, 'error');
    // Before the old instance is gone it still holds the text; replacing it would only risk it.
    if (removalStarted && !hasEditor()) recreate((startupOptions ?? buildStartupOptions()).mode, value ?? '');
  }
}

/** A running instance follows night mode, whoever switched it. */
export function followNightMode(): void {
  onNightModeChange((night) => {
    try {
      setEditorNight(night);
    } catch (error) {
      console.error('Failed to change the editor theme:', error);
    }
  });
}
