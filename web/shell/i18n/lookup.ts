// Dictionary lookups for script code: the text in the current language, or the Chinese literal
// written at the call site when the dictionary is missing.

import { dictionaryText } from './i18n';
import type { DictionaryKey } from './texts';

export function text(key: DictionaryKey, chineseFallback: string): string {
  // Without a window (pure modules under Node) there is no dictionary either.
  const i18n = typeof window === 'undefined' ? undefined : window.i18n;
  return i18n ? i18n.t(key) : chineseFallback;
}

/** For labels that come from tables: the key's own Chinese text stands in for the fallback. */
export function label(key: DictionaryKey): string {
  return text(key, dictionaryText('zh', key) ?? key);
}

export function isEnglish(): boolean {
  return window.i18n?.getLanguage?.() === 'en';
}
