import { describe, expect, test } from 'vitest';
import { isTooDeep, MAX_NESTING, nestingDepth, sourceMarkup } from './sourceFallback';

describe('nesting depth', () => {
  test('counts the container markers starting each line and its indentation', () => {
    const cases: [string, number][] = [
      ['plain text', 0],
      ['> quote', 1],
      ['> > > quote', 3],
      ['>>>quote', 3],
      ['- - - item', 3],
      ['1. 2) + * item', 4],
      ['- item\n  - sub\n    - subsub', 3],
      ['\t\t- item', 5],
      ['-not a marker\n10.5 is a number\n#heading', 0],
      ['> - > - mixed', 4],
      ['- a\n\n' + '> '.repeat(7) + 'x\n\nafter', 7],
    ];
    for (const [markdown, depth] of cases) expect(nestingDepth(markdown), markdown).toBe(depth);
  });

  test('documents deeper than the limit, and only those, are shown as source', () => {
    expect([MAX_NESTING, MAX_NESTING + 1].map((depth) => isTooDeep(`${'> '.repeat(depth)}x`))).toEqual([false, true]);
    expect(isTooDeep(`${'- '.repeat(1000)}x`)).toBe(true);
  });
});

describe('source markup', () => {
  const markdown = '> a & b &amp; <c>‸ d';

  test('the editing modes keep the source in an HTML block, every "&" escaped twice, the caret as the editor\'s mark', () => {
    const wysiwyg = sourceMarkup('wysiwyg', markdown, '‸');
    expect(wysiwyg).toContain('<code>&gt; a &amp;amp; b &amp;amp;amp; &lt;c&gt;<wbr> d</code>');
    expect(wysiwyg).toContain('<pre>&gt; a &amp; b &amp;amp; &lt;c&gt; d</pre>');
    expect(sourceMarkup('ir', markdown, '‸')).toContain(
      '<code data-type="html-block">&gt; a &amp;amp; b &amp;amp;amp; &lt;c&gt;<wbr> d</code>',
    );
  });

  test('the split view keeps the text as it stands, and its preview shows it as code', () => {
    expect(sourceMarkup('sv', markdown, '‸')).toBe(
      '<span data-type="text">&gt; a &amp; b &amp;amp; &lt;c&gt;<wbr> d</span>',
    );
    expect(sourceMarkup('preview', markdown, '')).toBe(
      '<pre><code class="language-markdown">&gt; a &amp; b &amp;amp; &lt;c&gt;‸ d</code></pre>',
    );
  });
});
