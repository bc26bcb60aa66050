// Commands on the open document that the toolbars, menus and shortcuts share. Without an editor
// (file-management mode, or before it is created) they do nothing.

import { errorMessage } from '../errors';
import { text } from '../i18n/lookup';

/** The editor component keeps its undo manager on the instance's inner record. */
interface InnerEditor {
  undo?: { undo(inner: InnerEditor): void; redo(inner: InnerEditor): void };
}

function innerEditor(): InnerEditor | null {
  const instance = window.vditor as { vditor?: InnerEditor } | null;
  return instance?.vditor ?? null;
}

export function editorUndo(): void {
  const inner = innerEditor();
  inner?.undo?.undo(inner);
}

export function editorRedo(): void {
  const inner = innerEditor();
  inner?.undo?.redo(inner);
}

/** An explicit save, confirmed by a message; a failed save reports itself and gets no message. */
export async function saveWithMessage(): Promise<void> {
  if (typeof window.saveCurrentFile !== 'function') return;
  try {
    await window.saveCurrentFile(true);
  } catch (error) {
    console.error('Failed to save the current file:', errorMessage(error));
    return;
  }
  window.showMessage?.(text('saveSuccess', '保存成功'), 'success');
}

/**
 * Empties the open document after asking. The emptied text counts as an edit, so it is saved
 * like typed text and a reload does not bring the old text back.
 */
export async function clearContent(): Promise<void> {
  if (!window.vditor) return;
  const confirmed = await window.customConfirm?.(text('clearConfirm', '确定要清空当前文件的内容吗？'));
  if (!confirmed) return;
  const fileId = window.currentFileId;
  if (fileId && typeof window.setEditorContentForFile === 'function') window.setEditorContentForFile(fileId, '');
  else window.vditor?.setValue('');
  if (fileId) {
    window.unsavedChanges[fileId] = true;
    window.startAutoSave?.();
  }
  window.showMessage?.(text('contentCleared', '内容已清空'), 'success');
}

export async function openLocalFile(): Promise<void> {
  if (typeof window.openExternalLocalFileByDialog !== 'function') {
    window.showMessage?.(text('localFileOpenFailed', '打开本地文件失败'), 'error');
    return;
  }
  await window.openExternalLocalFileByDialog();
}

/** The insert picker when it is there, else the editor's insert menu. */
export function openInsertChoices(): void {
  if (typeof window.showInsertPicker === 'function') window.showInsertPicker();
  else window.showInsertMenu?.();
}
