// The one wrapper of the editor component. The component's instance and every reach into its
// inner record (the editing surfaces, its Markdown engine, its undo manager, its options and its
// renderer adapters) live here; the rest of the page calls these typed operations and never
// touches the component itself.

import Vditor from 'vditor';
import { editorThemeFor } from '../theme/editorTheme';
import { isEditorMode } from './modes';
import type { EditorOptions } from './options';

interface EditorPart {
  element?: HTMLElement;
}

/** The component's inner record, as far as the page reads it. */
export interface InnerEditor {
  currentMode?: string;
  mode?: string;
  wysiwyg?: EditorPart;
  ir?: EditorPart;
  sv?: EditorPart;
  lute?: { Md2VditorDOM?: unknown };
  undo?: { undo(inner: InnerEditor): void; redo(inner: InnerEditor): void };
  options?: { cdn?: string; theme?: string };
}

/** The instance's public operations, which the page publishes for scripts outside it. */
export interface EditorInstance {
  getValue(): string;
  setValue(text: string, clearHistory?: boolean): void;
  insertValue(text: string): void;
  focus(): void;
  setTheme(theme: string, contentTheme?: string, codeTheme?: string): void;
  getCurrentMode(): string;
  destroy(): void;
}

/** One of the component's renderer adapters, whose element search the page takes over. */
export interface RendererAdapter {
  getElements: (root: ParentNode) => ArrayLike<Element>;
  getCode: (element: Element) => string;
}

let instance: (Vditor & { vditor?: InnerEditor }) | null = null;
let ready = false;

/** Creates an instance in the element `mountId`; it replaces the one the page held. */
export function createEditor(mountId: string, options: EditorOptions): void {
  // Without its element the component answers a half-built instance that never becomes ready;
  // failing here lets the caller report it and the page leave its loading screen.
  if (!document.getElementById(mountId)) throw new Error(`the editor's element #${mountId} is missing`);
  // The configuration is built as a plain value; the component's own type names every option.
  instance = new Vditor(mountId, options as unknown as IOptions);
  ready = false;
}

/** The component called the instance's ready step: it takes and gives text from now on. */
export function markEditorReady(): void {
  ready = true;
}

export function hasEditor(): boolean {
  return instance !== null;
}

export function isEditorReady(): boolean {
  return instance !== null && ready;
}

/** The instance for scripts outside the page (its published view); page code calls the operations. */
export function editorInstance(): EditorInstance | null {
  return instance;
}

function inner(): InnerEditor | null {
  return instance?.vditor ?? null;
}

function requireEditor(): Vditor {
  if (!instance) throw new Error('editor not ready');
  return instance;
}

/** Created, ready, and its Markdown engine loaded: text can go in and out. */
export function editorTakesText(): boolean {
  return isEditorReady() && typeof inner()?.lute?.Md2VditorDOM === 'function';
}

/** The document's Markdown; throws without an instance. */
export function editorText(): string {
  return requireEditor().getValue();
}

/** Replaces the document's Markdown; `clearHistory` also forgets the undo steps. */
export function setEditorText(text: string, clearHistory?: boolean): void {
  requireEditor().setValue(text, clearHistory);
}

/** Inserts at the caret what the component reads as markup. */
export function insertEditorMarkup(markup: string): void {
  requireEditor().insertValue(markup);
}

/** The editing mode the instance shows, or null without one. */
export function currentEditorMode(): string | null {
  return instance ? instance.getCurrentMode() : null;
}

/** Removes the instance from the page; its text is gone with it. */
export function destroyEditor(): void {
  const removed = instance;
  instance = null;
  ready = false;
  removed?.destroy();
}

/** Switches a running instance to the day or night themes; the component loads the sheets it lacks. */
export function setEditorNight(night: boolean): void {
  if (!instance) return;
  const { theme, contentTheme, codeTheme } = editorThemeFor(night);
  instance.setTheme(theme, contentTheme, codeTheme);
}

export function undoEdit(): void {
  const record = inner();
  record?.undo?.undo(record);
}

export function redoEdit(): void {
  const record = inner();
  record?.undo?.redo(record);
}

const SURFACE_ORDER = ['wysiwyg', 'ir', 'sv'] as const;

/**
 * The inner record's current mode (else its configured mode, else `configuredMode`) names the
 * part; a missing part falls back to the first present in the order wysiwyg, ir, sv.
 */
export function activeEditingSurface(
  record: InnerEditor | null | undefined,
  configuredMode?: string,
): HTMLElement | null {
  if (!record) return null;
  const mode = [record.currentMode, record.mode, configuredMode].find(isEditorMode);
  const named = mode ? record[mode]?.element : undefined;
  if (named) return named;
  for (const part of SURFACE_ORDER) {
    const element = record[part]?.element;
    if (element) return element;
  }
  return null;
}

/** The element the user types into in the instance's current mode. */
export function currentEditingSurface(): HTMLElement | null {
  return activeEditingSurface(inner());
}

/** The instance's settings the renderers follow, read when they draw. */
export function editorRenderSettings(): { cdn: string; dark: boolean } {
  const options = inner()?.options;
  return { cdn: options?.cdn ?? '/vditor', dark: options?.theme === 'dark' };
}

/** The component's renderer adapters, shared by every instance. */
export function componentRendererAdapters(): Record<string, RendererAdapter> {
  return Vditor.adapterRender as unknown as Record<string, RendererAdapter>;
}

/** Has the component draw the mind maps under `root` (after the chart library it uses arrived). */
export function renderMindmaps(root: ParentNode): void {
  const { cdn, dark } = editorRenderSettings();
  // The adapters hand over what the component gave them: its preview element or the document.
  Vditor.mindmapRender(root as HTMLElement | Document, cdn, dark ? 'dark' : 'classic');
}
