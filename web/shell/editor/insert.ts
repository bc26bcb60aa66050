// Small inserts at the caret, and the insert and format menus that offer them.

import { runFeature } from '../featureModules';
import { hideMobileActionSheet, showMobileActionSheet } from '../messages/actionSheet';
import { showMessage } from '../messages/notices';
import { label, text } from '../i18n/lookup';
import {
  DIVIDER_MARKDOWN,
  FORMAT_ENTRIES,
  LINK_MARKDOWN,
  ORDERED_ITEM_MARKDOWN,
  TABLE_MARKDOWN,
  TASK_ITEM_MARKDOWN,
  UNORDERED_ITEM_MARKDOWN,
  WEB_IMAGE_MARKDOWN,
  withTrailingEmptyLine,
} from './insertTexts';
import type { DictionaryKey } from '../i18n/texts';
import type { ActionSheetItem } from '../messages';

function insertAtCaret(markdown: string): void {
  if (!window.vditor) throw new Error('editor not ready');
  window.vditor.insertValue(markdown);
}

/** Inserts Markdown at the caret followed by an empty line; a failure leaves the text as it was. */
export function insertText(markdown: string): void {
  try {
    insertAtCaret(withTrailingEmptyLine(markdown));
  } catch (error) {
    console.error('插入文本错误', error);
    showMessage(text('insertFailed', '插入失败'), 'error');
  } finally {
    hideMobileActionSheet();
  }
}

export function insertTable(): void {
  try {
    insertAtCaret(TABLE_MARKDOWN);
    showMessage(text('tableInserted', '表格已插入'), 'success');
  } catch (error) {
    console.error('插入表格错误', error);
    showMessage(text('insertTableFailed', '插入表格失败'), 'error');
  } finally {
    hideMobileActionSheet();
  }
}

function sheetItem(key: DictionaryKey, icon: string, action: () => void): ActionSheetItem {
  return { icon: `<i class="fas ${icon}"></i>`, text: label(key), action };
}

/** The insert choices; the insert picker replaces this menu where it is available. */
export function showInsertMenu(): void {
  showMobileActionSheet(text('insertContent', '插入内容'), [
    sheetItem('link', 'fa-link', () => insertText(LINK_MARKDOWN)),
    // Uploads arrive with the upload feature; until then these entries do nothing.
    sheetItem('uploadImage', 'fa-image', () => undefined),
    sheetItem('uploadFile', 'fa-file-upload', () => undefined),
    sheetItem('webImage', 'fa-globe', () => insertText(WEB_IMAGE_MARKDOWN)),
    sheetItem('table', 'fa-table', insertTable),
    sheetItem('unorderedList', 'fa-list-ul', () => insertText(UNORDERED_ITEM_MARKDOWN)),
    sheetItem('orderedList', 'fa-list-ol', () => insertText(ORDERED_ITEM_MARKDOWN)),
    sheetItem('taskList', 'fa-tasks', () => insertText(TASK_ITEM_MARKDOWN)),
    sheetItem('divider', 'fa-minus', () => insertText(DIVIDER_MARKDOWN)),
    sheetItem('emoji', 'fa-smile', () => void runFeature('showEmojiPicker')),
    sheetItem('formula', 'fa-superscript', () => void runFeature('showFormulaPicker')),
  ]);
}

export function showFormatMenu(): void {
  showMobileActionSheet(
    text('selectFormat', '选择格式'),
    FORMAT_ENTRIES.map((entry) => sheetItem(entry.key, entry.icon, () => insertText(entry.markdown))),
  );
}
