// The exchange of text between a library entry and whatever shows it: the rich editor, or the
// long-file text area. Callers never need to know which one holds the open document.

import type { FileEntry } from '../../globals';
import { enterLongFileMode, isLongFileActiveFor, isLongText, leaveLongFileMode, longFileTextArea, replaceLongFileText } from './longFile';

/** The editor can take and give text: created, ready, and its Markdown engine loaded. */
export function editorIsUsable(): boolean {
  type Lute = { Md2VditorDOM?: unknown };
  const editor = window.vditor as (typeof window.vditor & { lute?: Lute; vditor?: { lute?: Lute } }) | null;
  // The component keeps its Markdown engine on its inner state object, not on the instance.
  const lute = editor?.lute ?? editor?.vditor?.lute;
  return (
    !!editor &&
    typeof editor.getValue === 'function' &&
    typeof editor.setValue === 'function' &&
    window.vditorReady !== false &&
    typeof lute?.Md2VditorDOM === 'function'
  );
}

/** The live text of document `id`; `fallback` whenever the editor cannot supply it. */
export function getCurrentEditorContent(id: string | null, fallback: unknown): string {
  const stored = String(fallback ?? '');
  if (isLongFileActiveFor(id)) return longFileTextArea()?.value ?? stored;
  if (!editorIsUsable()) return stored;
  try {
    return window.vditor!.getValue();
  } catch (error) {
    console.error('读取编辑器内容失败，回退到本地快照:', error);
    return stored;
  }
}

function setWhenEditorReady(id: string, content: string): void {
  window
    .ensureVditorInitialized()
    .then(() => {
      if (window.currentFileId !== id || isLongFileActiveFor(id)) return;
      window.vditor?.setValue(content);
    })
    .catch((error: unknown) => console.error('延迟设置编辑器内容失败:', error));
}

/** Shows `content` for document `id`, switching long-file mode on or off for the open document. */
export function setEditorContentForFile(id: string, content: string): void {
  const isCurrent = window.currentFileId === id;
  if (isCurrent && isLongText(content) && enterLongFileMode(id, content)) return;
  if (isCurrent && isLongFileActiveFor(id)) leaveLongFileMode();
  if (isLongFileActiveFor(id)) {
    replaceLongFileText(content);
    return;
  }
  if (editorIsUsable()) {
    try {
      window.vditor!.setValue(content);
      return;
    } catch (error) {
      console.error('设置编辑器内容失败，等待编辑器就绪后重试:', error);
    }
  }
  setWhenEditorReady(id, content);
}

/** Copies the live text into the matching document of `list` (the open one unless `fileId` names another). */
export function syncCurrentEditorSnapshotIntoFiles(list: FileEntry[], options: { fileId?: string | null } = {}): void {
  const id = options?.fileId ?? window.currentFileId;
  if (!id) return;
  const entry = list.find((item) => item.id === id && item.type === 'file');
  if (!entry) return;
  const live = getCurrentEditorContent(id, entry.content ?? '');
  if (live !== (entry.content ?? '')) {
    entry.content = live;
    entry.lastModified = Date.now();
  }
}
