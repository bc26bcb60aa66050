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
export const UNORDERED_ITEM_MARKDOWN = '- 列表项';
export const ORDERED_ITEM_MARKDOWN = '1. 列表项';
export const TASK_ITEM_MARKDOWN = '- [ ] 任务项';
/**
 * A blank line before the rule: "---" right under a line of text makes that text a level-2
 * heading instead of drawing a rule.
 */
export const DIVIDER_MARKDOWN = '\n\n---\n';

const SCHEME = /^[a-z][a-z0-9+.-]*:/i;

/**
 * The address of a web image as it can stand in Markdown, or null when it is not one: an http or
 * https address with a host, or a relative one (no scheme, not starting with "//"). Spaces and
 * parentheses are percent-encoded so they cannot end the address early.
 */
export function webImageAddress(input: string): string | null {
  const address = input.trim();
  const unusable = [...address].some((character) => character < ' ' || character === '<' || character === '>');
  if (!address || address.startsWith('//') || unusable) return null;
  if (SCHEME.test(address)) {
    let parsed: URL;
    try {
      parsed = new URL(address);
    } catch {
      return null;
    }
    if ((parsed.protocol !== 'http:' && parsed.protocol !== 'https:') || !parsed.hostname) return null;
  }
  return address.replace(/ /g, '%20').replace(/\(/g, '%28').replace(/\)/g, '%29');
}

/**
 * Characters the editor's rich modes cannot keep in an image's description: they end it early or
 * read it as markup, escaped or not, and the image breaks when the text is drawn again.
 */
const DESCRIPTION_BREAKERS = /[[\]<>\\`"]/g;

/** An image of `address` (already checked), its description on one line without breakers. */
export function webImageMarkdown(address: string, alt: string): string {
  const description = alt.replace(DESCRIPTION_BREAKERS, '').replace(/\s+/g, ' ').trim();
  return `![${description}](${address})`;
}

/** What `insertText` puts in: the text, then an empty line. */
export function withTrailingEmptyLine(markdown: string): string {
  return `${markdown}\n\n`;
}
