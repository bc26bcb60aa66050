// window.i18n: the two dictionaries, the current language and text lookup. The core is free of
// the DOM; the page passes in its storage and the root element's lang setter.

import { TEXTS, type DictionaryKey } from './texts';

export type Language = 'zh' | 'en';
export type Dictionary = Record<string, string>;

export const LANGUAGE_STORAGE_KEY = 'vditor_language';

function dictionaryFor(index: 0 | 1): Dictionary {
  const table: Dictionary = {};
  for (const [key, texts] of Object.entries(TEXTS)) table[key] = texts[index];
  return table;
}

export const DICTIONARIES: Record<Language, Dictionary> = { zh: dictionaryFor(0), en: dictionaryFor(1) };

export interface LanguageStore {
  read(): string | null;
  write(language: Language): void;
  applyRootLang(language: Language): void;
}

export interface I18n {
  translations: Record<Language, Dictionary>;
  init(): Language;
  getLanguage(): Language;
  setLanguage(language: string): void;
  t(key: DictionaryKey | string): string;
  has(key: string): boolean;
  tOr(key: string, fallback?: string): string;
}

function isLanguage(value: unknown): value is Language {
  return value === 'zh' || value === 'en';
}

export function createI18n(store: LanguageStore): I18n {
  let current: Language = 'zh';
  const own = (key: string) => Object.prototype.hasOwnProperty.call(DICTIONARIES[current], key);
  return {
    translations: DICTIONARIES,
    /** Reads the stored choice; anything but "zh" or "en" becomes Chinese and is stored. */
    init() {
      const stored = store.read();
      if (isLanguage(stored)) {
        current = stored;
      } else {
        current = 'zh';
        store.write(current);
      }
      store.applyRootLang(current);
      return current;
    },
    getLanguage: () => current,
    setLanguage(language) {
      if (!isLanguage(language)) {
        console.warn('Invalid language:', language);
        return;
      }
      current = language;
      store.write(language);
      store.applyRootLang(language);
    },
    /** The current language's text; a missing or empty text logs and answers the key itself. */
    t(key) {
      const text = own(key) ? DICTIONARIES[current][key] : undefined;
      if (!text) {
        console.warn('Translation not found for key:', key);
        return key;
      }
      return text;
    },
    has: own,
    tOr(key, fallback) {
      if (own(key)) return DICTIONARIES[current][key]!;
      return fallback ?? key;
    },
  };
}

/** Replaces each "{word}" in the text by its value, as plain text. */
export function fillPlaceholders(text: string, values: Record<string, string | number>): string {
  return text.replace(/\{(\w+)\}/g, (whole, name: string) => (name in values ? String(values[name]) : whole));
}
