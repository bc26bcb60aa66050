// The editor component's three themes for day and night. The component keeps them apart: its
// frame (panels, toolbars), the document's content (text, headings, tables) and the colours of
// highlighted code. A dark frame with the light content theme paints dark text on a dark panel,
// so night mode always switches all three together.

export interface EditorTheme {
  /** The frame: the component adds its dark variables to the editor for "dark". */
  theme: 'dark' | 'classic';
  /** A style sheet of the component's content themes (dist/css/content-theme/<name>.css). */
  contentTheme: 'dark' | 'light';
  /** A style sheet of the bundled highlighter (dist/js/highlight.js/styles/<name>.min.css). */
  codeTheme: 'github-dark' | 'github';
}

const NIGHT: EditorTheme = { theme: 'dark', contentTheme: 'dark', codeTheme: 'github-dark' };
const DAY: EditorTheme = { theme: 'classic', contentTheme: 'light', codeTheme: 'github' };

export function editorThemeFor(night: boolean): EditorTheme {
  return night ? NIGHT : DAY;
}

/** The part of the editor's instance that switches themes while it runs. */
interface ThemedEditor {
  setTheme(theme: string, contentTheme?: string, codeTheme?: string): void;
}

/** Switches a running editor to day or night; the component loads the sheets it lacks. */
export function applyEditorTheme(editor: ThemedEditor, night: boolean): void {
  const { theme, contentTheme, codeTheme } = editorThemeFor(night);
  editor.setTheme(theme, contentTheme, codeTheme);
}
