// The exchange of text between a library entry and whatever shows it: the rich editor, or the
// long-file text area. Callers never need to know which one holds the open document.

import { ensureVditorInitialized } from '../../shell/editor/instance';
import type { FileEntry } from './entries';
import {
  enterLongFileMode,
  isLongFileActiveFor,
  isLongText,
  leaveLongFileMode,
  longFileTextArea,
  replaceLongFileText,
} from './longFile';
import { libraryState } from './store';
import { editorTakesText, editorText, hasEditor, setEditorText } from '../../shell/editor/component';

/** The live text of document `id`; `fallback` whenever the editor cannot supply it. */
export function getCurrentEditorContent(id: string | null, fallback: unknown): string {
  const stored = String(fallback ?? '');
  if (isLongFileActiveFor(id)) return longFileTextArea()?.value ?? stored;
  if (!editorTakesText()) return stored;
  try {
    return editorText();
  } catch (error) {
    console.error('读取编辑器内容失败，回退到本地快照:', error);
    return stored;
  }
}

function setWhenEditorReady(id: string, content: string): void {
  ensureVditorInitialized()
    .then(() => {
      if (libraryState().currentFileId !== id || isLongFileActiveFor(id)) return;
      if (hasEditor()) setEditorText(content);
    })
    .catch((error: unknown) => console.error('延迟设置编辑器内容失败:', error));
}

/** Shows `content` for document `id`, switching long-file mode on or off for the open document. */
export function setEditorContentForFile(id: string, content: string): void {
  const isCurrent = libraryState().currentFileId === id;
  if (isCurrent && isLongText(content) && enterLongFileMode(id, content)) return;
  if (isCurrent && isLongFileActiveFor(id)) leaveLongFileMode();
  if (isLongFileActiveFor(id)) {
    replaceLongFileText(content);
    return;
  }
  if (editorTakesText()) {
    try {
      setEditorText(content);
      return;
    } catch (error) {
      console.error('设置编辑器内容失败，等待编辑器就绪后重试:', error);
    }
  }
  setWhenEditorReady(id, content);
}

/** The text of `entry` as it is now: the editor's live text for the open document, else the stored one. */
export function liveText(entry: FileEntry): string {
  const stored = entry.content ?? '';
  return entry.id === libraryState().currentFileId ? getCurrentEditorContent(entry.id, stored) : stored;
}
