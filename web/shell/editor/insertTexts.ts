// The fixed Markdown the insert operations and the format menu put into the document.

import type { DictionaryKey } from '../i18n/texts';

const TABLE_ROWS = [
  ['标题1', '标题2', '标题3'],
  ['-------', '-------', '-------'],
  ['内容1', '内容2', '内容3'],
  ['内容4', '内容5', '内容6'],
];

function tableRow(cells: string[]): string {
  return cells[0]!.startsWith('-') ? `|${cells.join('|')}|` : `| ${cells.join(' | ')} |`;
}

/** A three-column table starting on a new line, with empty lines after it. */
export const TABLE_MARKDOWN = `\n${TABLE_ROWS.map(tableRow).join('\n')}\n\n\n`;

export interface FormatEntry {
  key: DictionaryKey;
  icon: string;
  markdown: string;
}

export const FORMAT_ENTRIES: FormatEntry[] = [
  { key: 'heading1', icon: 'fa-heading', markdown: '# ' },
  { key: 'heading2', icon: 'fa-heading', markdown: '## ' },
  { key: 'heading3', icon: 'fa-heading', markdown: '### ' },
  { key: 'bold', icon: 'fa-bold', markdown: '**粗体文字**' },
  { key: 'italic', icon: 'fa-italic', markdown: '*斜体文字*' },
  { key: 'strikethrough', icon: 'fa-strikethrough', markdown: '~~删除线文字~~' },
  { key: 'codeBlock', icon: 'fa-code', markdown: '```\n代码块\n```' },
  { key: 'quote', icon: 'fa-quote-right', markdown: '> 引用文字' },
];

export const LINK_MARKDOWN = '[链接文字](https://)';
export const WEB_IMAGE_MARKDOWN = '![图片描述](图片地址)';
export const UNORDERED_ITEM_MARKDOWN = '- 列表项';
export const ORDERED_ITEM_MARKDOWN = '1. 列表项';
export const TASK_ITEM_MARKDOWN = '- [ ] 任务项';
export const DIVIDER_MARKDOWN = '\n---\n';

/** What `insertText` puts in: the text, then an empty line. */
export function withTrailingEmptyLine(markdown: string): string {
  return `${markdown}\n\n`;
}
