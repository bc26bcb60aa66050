// window.i18n: the two dictionaries, the current language and text lookup. The core is free of
// the DOM; the page passes in its storage and the root element's lang setter.

import { STORAGE_KEYS } from '../storageKeys';
import { TEXTS, type DictionaryKey } from './texts';

export type Language = 'zh' | 'en';

export const LANGUAGE_STORAGE_KEY = STORAGE_KEYS.language;

const COLUMN: Record<Language, 0 | 1> = { zh: 0, en: 1 };
const TABLE: Record<string, readonly [string, string]> = TEXTS;

/** The dictionary text of a key in a language, or undefined when the key is not a dictionary key. */
export function dictionaryText(language: Language, key: string): string | undefined {
  return Object.prototype.hasOwnProperty.call(TABLE, key) ? TABLE[key]![COLUMN[language]] : undefined;
}

export interface LanguageStore {
  read(): string | null;
  write(language: Language): void;
  applyRootLang(language: Language): void;
}

export interface I18n {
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
  return {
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
      const text = dictionaryText(current, key);
      if (!text) {
        console.warn('Translation not found for key:', key);
        return key;
      }
      return text;
    },
    has: (key) => dictionaryText(current, key) !== undefined,
    tOr(key, fallback) {
      return dictionaryText(current, key) ?? fallback ?? key;
    },
  };
}

/** Replaces each "{word}" in the text by its value, as plain text. */
export function fillPlaceholders(text: string, values: Record<string, string | number>): string {
  return text.replace(/\{(\w+)\}/g, (whole, name: string) => (name in values ? String(values[name]) : whole));
}
