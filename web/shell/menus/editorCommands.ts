// Commands on the open document that the toolbars, menus and shortcuts share. Without an editor
// (file-management mode, or before it is created) they do nothing.

import { dispatch, libraryState } from '../../documents/library/store';
import { setEditorContentForFile } from '../../documents/library/editorContent';
import { saveCurrentFile, startAutoSave, type SaveOutcome } from '../../documents/sync/save';
import { showInsertMenu } from '../editor/insert';
import { errorMessage } from '../errors';
import { text } from '../i18n/lookup';
import { customConfirm, showMessage } from '../messages';
import { hasEditor, setEditorText } from '../editor/component';

export { redoEdit as editorRedo, undoEdit as editorUndo } from '../editor/component';

const SAVE_MESSAGES: Record<Exclude<SaveOutcome, 'nothing'>, () => string> = {
  device: () => text('saveSuccess', '保存成功'),
  service: () => text('savedToService', '已保存到云端'),
  pending: () => text('savedOnDevicePending', '已保存在本设备，联网后自动上传'),
};

/**
 * An explicit save, confirmed by a message that says where the text is; a failed save reports
 * itself and gets no message.
 */
export async function saveWithMessage(): Promise<void> {
  let outcome: SaveOutcome;
  try {
    outcome = await saveCurrentFile(true);
  } catch (error) {
    console.error('Failed to save the current file:', errorMessage(error));
    return;
  }
  if (outcome !== 'nothing') showMessage(SAVE_MESSAGES[outcome](), outcome === 'pending' ? 'warning' : 'success');
}

/**
 * Empties the open document after asking. The emptied text counts as an edit, so it is saved
 * like typed text and a reload does not bring the old text back.
 */
export async function clearContent(): Promise<void> {
  if (!hasEditor()) return;
  if (!(await customConfirm(text('clearConfirm', '确定要清空当前文件的内容吗？')))) return;
  const fileId = libraryState().currentFileId;
  if (fileId) {
    setEditorContentForFile(fileId, '');
    dispatch({ type: 'edit', id: fileId });
    startAutoSave();
  } else {
    setEditorText('');
  }
  showMessage(text('contentCleared', '内容已清空'), 'success');
}

export function openInsertChoices(): void {
  showInsertMenu();
}
