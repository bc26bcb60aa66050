import { createRequire } from 'node:module';
import { describe, expect, it } from 'vitest';
import { formulaCatalogue, type Language } from './catalogue';
import { cutQuery, normaliseQuery, searchFormulas } from './search';

// The editor's own KaTeX, the copy the picker draws its previews with.
const katex = createRequire(import.meta.url)('vditor/dist/js/katex/katex.min.js') as {
  renderToString(tex: string, options: Record<string, unknown>): string;
};

const COUNTS: readonly [string, string, number][] = [
  ['Basic Operations', '基础运算', 16],
  ['Relational Symbols', '关系符号', 24],
  ['Set Symbols', '集合符号', 24],
  ['Greek Letters', '希腊字母', 35],
  ['Calculus', '微积分', 24],
  ['Logic Symbols', '逻辑符号', 18],
  ['Arrow Symbols', '箭头符号', 26],
  ['Geometry Symbols', '几何符号', 25],
  ['Fractions & Exponents', '分数指数', 23],
  ['Linear Algebra', '线性代数', 21],
  ['Chemistry Symbols', '化学符号', 20],
  ['Function Operations', '函数运算', 30],
  ['Brackets', '括号', 20],
  ['Subscripts & Superscripts', '上下标', 20],
  ['Special Symbols', '特殊符号', 26],
  ['Common Formula Templates', '常用公式模板', 15],
];

const everyItem = (language: Language) => formulaCatalogue(language).flatMap((category) => category.items);

describe('formula catalogue', () => {
  it('holds 367 snippets in 16 categories, named in the interface language', () => {
    for (const [index, language] of [1, 0].map((column) => [column, column ? 'zh' : 'en'] as const)) {
      const catalogue = formulaCatalogue(language);
      expect(catalogue.map((category) => [category.name, category.items.length])).toEqual(
        COUNTS.map((row) => [row[index], row[2]]),
      );
    }
    expect(everyItem('en')).toHaveLength(367);
  });

  it('words the worded labels in the interface language and keeps symbols alike', () => {
    const label = (language: Language, latex: string) =>
      everyItem(language).find((item) => item.latex === latex)?.display;
    expect(label('en', 'a^2 + b^2 = c^2')).toBe('Pythagorean Theorem');
    expect(label('zh', 'a^2 + b^2 = c^2')).toBe('勾股定理');
    expect(label('zh', '\\begin{bmatrix} x \\\\ y \\\\ z \\end{bmatrix}')).toBe('向量');
    expect(label('zh', '\\leq')).toBe(label('en', '\\leq'));
  });

  it('renders every snippet with KaTeX without an error, trust off', () => {
    const failures = everyItem('en').flatMap(({ display, latex }) => {
      try {
        katex.renderToString(latex, { throwOnError: true, strict: 'error', trust: false, displayMode: true });
        return [];
      } catch (error) {
        return [`${display} ${latex}: ${(error as Error).message}`];
      }
    });
    expect(failures).toEqual([]);
  });

  it('gives every snippet LaTeX without control characters and some keywords', () => {
    for (const item of everyItem('zh')) {
      expect(
        [...item.latex].filter((character) => character < ' '),
        item.display,
      ).toEqual([]);
      expect(item.keywords.filter(Boolean).length, item.latex).toBeGreaterThan(1);
    }
    expect(everyItem('en').filter((item) => item.latex === '\\forall')).toHaveLength(2);
  });
});

describe('formula search', () => {
  const search = (typed: string) =>
    searchFormulas(formulaCatalogue('en'), normaliseQuery(cutQuery(typed))).map((item) => item.display);

  it.each([
    ['dagger', ['†', '‡', 'x†']],
    ['xiaoyu', ['<', '≤', '≦', '≪']],
    ['小于等于', ['≤', '≦']],
    ['  LEQ ', ['≤', '≦', 'Cauchy-Schwarz']],
    ['hanbian', ['ΔH']],
    ['傅里叶', ['Fourier Transform']],
    ['zhuanzhi', ['Aᵀ']],
    ['∄', ['∄', '∄']],
    ['wavelength', ['λ']],
    ['<script>', []],
  ])('%j finds %j in catalogue order', (query, expected) => {
    expect(search(query)).toEqual(expected);
  });

  it('lists a symbol of two categories twice and an empty query nothing', () => {
    expect(search('oplus')).toEqual(['⊕', '⊕', '⊕']);
    expect(search('   ')).toEqual([]);
  });

  it('searches only the first 10 characters of a long or pasted query', () => {
    expect(cutQuery('dagger1234567')).toBe('dagger1234');
    expect(cutQuery('𝔼'.repeat(12))).toBe('𝔼'.repeat(10));
    expect(search('x'.repeat(5000))).toEqual([]);
    expect(search(`dagger${'<img src=x onerror=alert(1)>'.repeat(200)}`)).toEqual([]);
  });
});
