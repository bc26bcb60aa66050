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
import { LocalImageManager } from '../resources/localImageManager';

/** The live text of document `id`; `fallback` whenever the editor cannot supply it. */
export function getCurrentEditorContent(id: string | null, fallback: unknown): string {
  const stored = String(fallback ?? '');
  if (isLongFileActiveFor(id)) return longFileTextArea()?.value ?? stored;
  if (!editorTakesText()) return stored;
  try {
    // Attachments kept on the device show through blob addresses that die with the page; the
    // document keeps their local addresses.
    return LocalImageManager.convertBlobToLocal(editorText());
  } catch (error) {
    console.error('读取编辑器内容失败，回退到本地快照:', error);
    return stored;
  }
}

/**
 * Once the blob addresses of the document's device attachments are ready, shows them, unless the
 * document was closed or edited meanwhile.
 */
function showDeviceAttachments(id: string): void {
  const shownNow = editorText();
  void LocalImageManager.convertLocalToBlob(shownNow).then((shown) => {
    if (shown === shownNow || libraryState().currentFileId !== id || isLongFileActiveFor(id)) return;
    if (editorTakesText() && editorText() === shownNow) setEditorText(shown);
  });
}

function setWhenEditorReady(id: string, content: string): void {
  ensureVditorInitialized()
    .then(() => {
      if (libraryState().currentFileId !== id || isLongFileActiveFor(id)) return;
      if (!hasEditor()) return;
      setEditorText(content);
      if (LocalImageManager.hasLocalAddresses(content)) showDeviceAttachments(id);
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
  const shown = LocalImageManager.convertKnownLocalToBlob(content);
  if (editorTakesText()) {
    try {
      setEditorText(shown);
      if (LocalImageManager.hasLocalAddresses(shown)) showDeviceAttachments(id);
      return;
    } catch (error) {
      console.error('设置编辑器内容失败，等待编辑器就绪后重试:', error);
    }
  }
  setWhenEditorReady(id, shown);
}

/** The text of `entry` as it is now: the editor's live text for the open document, else the stored one. */
export function liveText(entry: FileEntry): string {
  const stored = entry.content ?? '';
  return entry.id === libraryState().currentFileId ? getCurrentEditorContent(entry.id, stored) : stored;
}
