// Small inserts at the caret, and the insert and format menus that offer them.

import { runFeature } from '../featureModules';
import { hideMobileActionSheet, showMobileActionSheet } from '../messages/actionSheet';
import { customPrompt } from '../messages/dialogs';
import { showMessage } from '../messages/notices';
import { escapeHtml } from '../messages/strings';
import { label, text } from '../i18n/lookup';
import {
  DIVIDER_MARKDOWN,
  FORMAT_ENTRIES,
  LINK_MARKDOWN,
  ORDERED_ITEM_MARKDOWN,
  TABLE_MARKDOWN,
  TASK_ITEM_MARKDOWN,
  UNORDERED_ITEM_MARKDOWN,
  webImageAddress,
  webImageMarkdown,
  withTrailingEmptyLine,
} from './insertTexts';
import type { DictionaryKey } from '../i18n/texts';
import type { ActionSheetItem } from '../messages';
import { insertEditorMarkup } from './component';

export function insertAtCaret(markdown: string): void {
  // The component reads what it inserts as markup: escaped, the Markdown arrives as typed text.
  insertEditorMarkup(escapeHtml(markdown));
}

/** Inserts Markdown at the caret followed by an empty line; throws when there is no editor to take it. */
export function insertMarkdown(markdown: string): void {
  insertAtCaret(withTrailingEmptyLine(markdown));
}

/** Inserts Markdown at the caret followed by an empty line; a failure leaves the text as it was. */
export function insertText(markdown: string): void {
  try {
    insertMarkdown(markdown);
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

/** Asks for an address until it is one an image can have; null when the user cancels. */
async function askImageAddress(): Promise<string | null> {
  const title = label('webImage');
  let typed = '';
  let message = text('webImageAddressPrompt', '图片地址（http:// 或 https:// 开头，或相对地址）');
  for (;;) {
    const answer = await customPrompt(message, { title, defaultValue: typed, placeholder: 'https://' });
    if (answer === null) return null;
    const address = webImageAddress(answer);
    if (address) return address;
    typed = answer;
    message = text('webImageAddressInvalid', '这不是可用的图片地址：请填写 http:// 或 https:// 开头的地址，或相对地址');
  }
}

/**
 * Asks for a web image's address, then its description, and inserts the image. Cancelling
 * either question inserts nothing.
 */
export async function insertWebImage(): Promise<void> {
  hideMobileActionSheet();
  const address = await askImageAddress();
  if (address === null) return;
  const alt = await customPrompt(text('webImageAltPrompt', '图片描述（可留空）'), { title: label('webImage') });
  if (alt === null) return;
  insertText(webImageMarkdown(address, alt));
}

function sheetItem(key: DictionaryKey, icon: string, action: () => void): ActionSheetItem {
  return { icon: `<i class="fas ${icon}"></i>`, text: label(key), action };
}

/** The insert choices; the insert picker replaces this menu where it is available. */
export function showInsertMenu(): void {
  showMobileActionSheet(text('insertContent', '插入内容'), [
    sheetItem('link', 'fa-link', () => insertText(LINK_MARKDOWN)),
    sheetItem('uploadImage', 'fa-image', () => void runFeature('triggerImageUpload')),
    sheetItem('uploadFile', 'fa-file-upload', () => void runFeature('triggerFileUpload')),
    sheetItem('webImage', 'fa-globe', () => void insertWebImage()),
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
