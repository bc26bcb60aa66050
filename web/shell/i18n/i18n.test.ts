import { readFileSync } from 'node:fs';
import { describe, expect, it, vi } from 'vitest';
import { createI18n, dictionaryText, fillPlaceholders, type Language } from './i18n';
import { TEXTS } from './texts';

function memoryStore(initial: string | null) {
  const state = { stored: initial, rootLang: '' };
  return {
    state,
    store: {
      read: () => state.stored,
      write: (language: Language) => {
        state.stored = language;
      },
      applyRootLang: (language: Language) => {
        state.rootLang = language === 'zh' ? 'zh-CN' : 'en';
      },
    },
  };
}

describe('dictionaries', () => {
  const keys = Object.keys(TEXTS);

  it('hold every key in both languages with a text', () => {
    for (const language of ['zh', 'en'] as const) {
      const empty = keys.filter((key) => !dictionaryText(language, key)?.trim());
      expect(empty, `empty ${language} texts`).toEqual([]);
    }
  });

  it('use the same placeholders in both languages', () => {
    const placeholders = (text: string) => [...text.matchAll(/\{\w+\}/g)].map((match) => match[0]).sort();
    const mismatched = keys.filter(
      (key) => placeholders(dictionaryText('zh', key)!).join() !== placeholders(dictionaryText('en', key)!).join(),
    );
    expect(mismatched).toEqual([]);
  });

  it('cover every key the page names in its markup', () => {
    const page = readFileSync(new URL('../../index.html', import.meta.url), 'utf8');
    const used = [...page.matchAll(/data-i18n(?:-title|-placeholder)?="([^"]+)"/g)].map((match) => match[1]!);
    expect(used.length).toBeGreaterThan(0);
    expect(used.filter((key) => !(key in TEXTS))).toEqual([]);
  });

  it('keep the texts other features quote', () => {
    const zh = (key: string) => dictionaryText('zh', key);
    const en = (key: string) => dictionaryText('en', key);
    expect([zh('preview'), en('preview')]).toEqual(['预览：', 'Preview:']);
    expect([zh('loading'), en('loading')]).toEqual(['正在启动编辑器...', 'Loading Quillory...']);
    expect(en('welcomeTitle')).toBe('欢迎使用 Quillory');
    expect(zh('fileListHelpText')).toContain('<br>');
    expect(en('fileListHelpText')).not.toContain('<br>');
  });
});

describe('i18n', () => {
  it.each([
    [null, 'zh', 'zh'],
    ['fr', 'zh', 'zh'],
    ['en', 'en', 'en'],
    ['zh', 'zh', 'zh'],
  ])('init with stored %s uses %s and stores %s', (stored, current, afterwards) => {
    const { state, store } = memoryStore(stored);
    const i18n = createI18n(store);
    expect(i18n.init()).toBe(current);
    expect(state.stored).toBe(afterwards);
    expect(state.rootLang).toBe(current === 'zh' ? 'zh-CN' : 'en');
  });

  it('switches language, refusing unknown codes', () => {
    const { state, store } = memoryStore('zh');
    const i18n = createI18n(store);
    i18n.init();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    i18n.setLanguage('de');
    expect(warn).toHaveBeenCalledWith('Invalid language:', 'de');
    expect(i18n.getLanguage()).toBe('zh');
    i18n.setLanguage('en');
    expect([i18n.getLanguage(), state.stored, state.rootLang, i18n.t('settings')]).toEqual([
      'en',
      'en',
      'en',
      'Settings',
    ]);
    warn.mockRestore();
  });

  it('answers unknown keys with the key itself', () => {
    const i18n = createI18n(memoryStore('en').store);
    i18n.init();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(i18n.t('noSuchKey')).toBe('noSuchKey');
    expect(warn).toHaveBeenCalledWith('Translation not found for key:', 'noSuchKey');
    expect(i18n.t('toString')).toBe('toString');
    warn.mockRestore();
    expect([i18n.has('save'), i18n.has('noSuchKey'), i18n.has('constructor')]).toEqual([true, false, false]);
    expect([i18n.tOr('noSuchKey'), i18n.tOr('noSuchKey', 'fallback'), i18n.tOr('save', 'x')]).toEqual([
      'noSuchKey',
      'fallback',
      'Save',
    ]);
  });

  it('fills placeholders as plain text', () => {
    expect(fillPlaceholders(dictionaryText('en', 'matchesFound')!, { count: 3 })).toBe('Found 3 matches');
    expect(fillPlaceholders('{name} <{other}>', { name: '$&' })).toBe('$& <{other}>');
  });
});
