// Localisation: the one dictionary lookup of the page, which features loaded later find on window too.

import { readStored, writeStored } from '../storage';
import { createI18n, LANGUAGE_STORAGE_KEY } from './i18n';

export { fillPlaceholders, type I18n, type Language } from './i18n';
export type { DictionaryKey } from './texts';

/** The page's one localisation, kept with the stored language choice. */
export const i18n = createI18n({
  read: () => readStored(LANGUAGE_STORAGE_KEY),
  write: (language) => writeStored(LANGUAGE_STORAGE_KEY, language),
  applyRootLang: (language) => document.documentElement.setAttribute('lang', language === 'zh' ? 'zh-CN' : 'en'),
});
