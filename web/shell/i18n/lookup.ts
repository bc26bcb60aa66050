// Dictionary lookups for script code: the text in the current language, or the Chinese literal
// written at the call site when the dictionary is missing.

import { dictionaryText } from './i18n';
import type { DictionaryKey } from './texts';

export function text(key: DictionaryKey, chineseFallback: string): string {
  return window.i18n ? window.i18n.t(key) : chineseFallback;
}

/** For labels that come from tables: the key's own Chinese text stands in for the fallback. */
export function label(key: DictionaryKey): string {
  return text(key, dictionaryText('zh', key) ?? key);
}

export function isEnglish(): boolean {
  return window.i18n?.getLanguage?.() === 'en';
}
