// The document a new library starts with, in the interface language.

import type { FileEntry } from './entries';
import { createWelcomeId } from './ids';

const WELCOME = {
  en: { name: 'Untitled', paragraphs: ['# Welcome to Quillory', 'This is a new document. ', 'Start writing!'] },
  zh: { name: '未命名文档', paragraphs: ['# 欢迎使用 Quillory', '这是一个新的文档。', '开始编写吧！'] },
} as const;

export function welcomeDocument(english: boolean, now: number = Date.now()): FileEntry {
  const text = english ? WELCOME.en : WELCOME.zh;
  return {
    id: createWelcomeId(now),
    name: text.name,
    type: 'file',
    content: text.paragraphs.join('\n\n'),
    lastModified: now,
    isSynced: false,
  };
}
