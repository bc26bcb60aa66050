// Localisation: window.i18n, which features loaded later use too.

import { readStored, writeStored } from '../storage';
import { createI18n, LANGUAGE_STORAGE_KEY } from './i18n';

export { fillPlaceholders, type I18n, type Language } from './i18n';
export type { DictionaryKey } from './texts';

export function installI18n(): void {
  window.i18n = createI18n({
    read: () => readStored(LANGUAGE_STORAGE_KEY),
    write: (language) => writeStored(LANGUAGE_STORAGE_KEY, language),
    applyRootLang: (language) => document.documentElement.setAttribute('lang', language === 'zh' ? 'zh-CN' : 'en'),
  });
}
