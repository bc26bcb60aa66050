import { describe, expect, test } from 'vitest';
import { buildEditorOptions, EDITOR_TOOLBAR, withNightMode, type EditorOptionInputs } from './options';
import { TABLE_MARKDOWN, webImageAddress, webImageMarkdown, withTrailingEmptyLine } from './insertTexts';
import { activeEditingSurface } from './component';

const inputs: EditorOptionInputs = {
  placeholder: 'Start',
  servedLocally: false,
  nightMode: false,
  mode: 'wysiwyg',
  showOutline: false,
  mediaEmbeds: false,
  upload: () => null,
  openLink: () => {},
  showImage: () => {},
  after: () => {},
};

describe('editor options', () => {
  test('the settings decide cdn, themes, mode, outline and media players', () => {
    // Night switches the frame, the content and the code colours together: a dark frame over the
    // light content theme paints dark text on a dark panel.
    const cases: [Partial<EditorOptionInputs>, string][] = [
      [{}, '/vditor classic/light/github wysiwyg false false'],
      [{ servedLocally: true }, './vditor classic/light/github wysiwyg false false'],
      [{ nightMode: true, mode: 'sv' }, '/vditor dark/dark/github-dark sv false false'],
      [{ showOutline: true, mode: 'ir' }, '/vditor classic/light/github ir true false'],
      [{ mediaEmbeds: true }, '/vditor classic/light/github wysiwyg false true'],
    ];
    for (const [change, expected] of cases) {
      const options = buildEditorOptions({ ...inputs, ...change });
      const themes = `${options.theme}/${options.preview.theme.current}/${options.preview.hljs.style}`;
      expect(
        `${options.cdn} ${themes} ${options.mode} ${options.outline.enable} ${options.preview.render.media.enable}`,
      ).toBe(expected);
    }
  });

  test('a re-created instance follows night mode as it is now, whatever the start-up chose', () => {
    const day = buildEditorOptions(inputs);
    const night = withNightMode(day, true);
    expect([night.theme, night.preview.theme.current, night.preview.hljs.style]).toEqual([
      'dark',
      'dark',
      'github-dark',
    ]);
    expect(night.preview.math).toBe(day.preview.math);
    expect(withNightMode(night, false).preview.theme.current).toBe('light');
  });

  test('the fixed parts: English component texts, cache, no emoji hints, KaTeX with digits, every upload type', () => {
    const options = buildEditorOptions(inputs);
    expect(options.lang).toBe('en_US');
    expect(options.cache).toEqual({ enable: true, id: 'vditor-mobile-optimized' });
    expect(options.hint.emoji).toEqual({});
    expect(options.preview.math).toEqual({ engine: 'KaTeX', inlineDigit: true, macros: {} });
    expect(options.upload.accept.split(',')).toEqual(
      expect.arrayContaining(['image/*', '.svg', '.docx', '.pptx', '.7z']),
    );
    expect(options.toolbar).toEqual([...EDITOR_TOOLBAR]);
    expect(options.toolbar).toHaveLength(32);
    expect([options.toolbar[0], options.toolbar[21], options.toolbar[31]]).toEqual(['emoji', 'edit-mode', 'br']);
  });
});

describe('insert texts', () => {
  test('the table is a three-column table on its own lines', () => {
    expect(TABLE_MARKDOWN).toBe(
      '\n| 标题1 | 标题2 | 标题3 |\n|-------|-------|-------|\n| 内容1 | 内容2 | 内容3 |\n| 内容4 | 内容5 | 内容6 |\n\n\n',
    );
    expect(withTrailingEmptyLine('- 列表项')).toBe('- 列表项\n\n');
  });

  test('a web image takes http(s) and relative addresses only, kept whole inside the parentheses', () => {
    const cases: [string, string | null][] = [
      ['https://example.org/a.png', 'https://example.org/a.png'],
      ['  http://example.org/b c(1).png ', 'http://example.org/b%20c%281%29.png'],
      ['images/cat.png', 'images/cat.png'],
      ['../up/x.gif?size=2#top', '../up/x.gif?size=2#top'],
      ['/root/y.svg', '/root/y.svg'],
      ['', null],
      ['   ', null],
      ['javascript:alert(1)', null],
      ['data:image/png;base64,AAAA', null],
      ['file:///etc/passwd', null],
      ['ftp://example.org/a.png', null],
      ['https://', null],
      ['//example.org/a.png', null],
      ['a.png"><img src=x>', null],
      ['line\nbreak.png', null],
    ];
    expect(cases.map(([input]) => webImageAddress(input))).toEqual(cases.map(([, address]) => address));
  });

  test('the description stays on one line without what would end it or read as markup', () => {
    expect(webImageMarkdown('a.png', ' A [cat]\nsays "hi" <b>x</b> `c` \\ ')).toBe('![A cat says hi bx/b c](a.png)');
    expect(webImageMarkdown('a.png', 'Tom & Jerry (1990)')).toBe('![Tom & Jerry (1990)](a.png)');
    expect(webImageMarkdown('a.png', '')).toBe('![](a.png)');
  });
});

describe('active editing surface', () => {
  const part = (name: string) => ({ element: { id: name } as unknown as HTMLElement });
  test('the current mode picks the part, then the configured mode, then the first present', () => {
    const cases: [Parameters<typeof activeEditingSurface>[0], string | undefined, string | null][] = [
      [{ currentMode: 'sv', mode: 'wysiwyg', wysiwyg: part('w'), sv: part('s') }, undefined, 's'],
      [{ mode: 'ir', wysiwyg: part('w'), ir: part('i') }, undefined, 'i'],
      [{ wysiwyg: part('w'), ir: part('i') }, 'ir', 'i'],
      [{ currentMode: 'sv', ir: part('i') }, undefined, 'i'],
      [{ currentMode: 'sv' }, undefined, null],
      [null, 'sv', null],
    ];
    for (const [inner, configured, expected] of cases) {
      expect(activeEditingSurface(inner, configured)?.id ?? null).toBe(expected);
    }
  });
});
