// Dictionary lookups for script code: the text in the current language, or the Chinese literal
// written at the call site when the dictionary is missing.

import type { DictionaryKey } from './texts';

export function text(key: DictionaryKey, chineseFallback: string): string {
  return window.i18n ? window.i18n.t(key) : chineseFallback;
}

export function isEnglish(): boolean {
  return window.i18n?.getLanguage?.() === 'en';
}
