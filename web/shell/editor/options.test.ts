import { describe, expect, test } from 'vitest';
import { buildEditorOptions, EDITOR_TOOLBAR, type EditorOptionInputs } from './options';
import { TABLE_MARKDOWN, withTrailingEmptyLine } from './insertTexts';
import { activeEditingSurface } from './surface';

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
  test('the settings decide cdn, theme, mode, outline and media players', () => {
    const cases: [Partial<EditorOptionInputs>, string][] = [
      [{}, '/vditor classic wysiwyg false false'],
      [{ servedLocally: true }, './vditor classic wysiwyg false false'],
      [{ nightMode: true, mode: 'sv' }, '/vditor dark sv false false'],
      [{ showOutline: true, mode: 'ir' }, '/vditor classic ir true false'],
      [{ mediaEmbeds: true }, '/vditor classic wysiwyg false true'],
    ];
    for (const [change, expected] of cases) {
      const options = buildEditorOptions({ ...inputs, ...change });
      expect(
        `${options.cdn} ${options.theme} ${options.mode} ${options.outline.enable} ${options.preview.render.media.enable}`,
      ).toBe(expected);
    }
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
