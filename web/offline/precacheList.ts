// The files the offline worker fetches when it is installed: everything the page needs to start
// and to open and edit its library without a network, including what it loads only later.
// Pure; the build hands in what it wrote. Paths are relative to the site root, where the worker
// is served.

/**
 * What the editor component loads from its own distribution when it is created, in either
 * theme: its Markdown engine, its texts (always English), its icons and the content styles. The
 * renderers it loads for formulas, diagrams and code are kept by the worker once they were used.
 */
const EDITOR_START_FILES = [
  'vditor/dist/js/lute/lute.min.js',
  'vditor/dist/js/i18n/en_US.js',
  'vditor/dist/js/icons/ant.js',
  'vditor/dist/css/content-theme/light.css',
  'vditor/dist/css/content-theme/dark.css',
];

/** Written by the build for the programs serving the page, never loaded by the page itself. */
const NOT_FOR_THE_PAGE = /\.map$|^content-security-policy\.txt$/;

export interface BuiltFiles {
  /** The files the page's build wrote (chunks, styles, fonts, index.html). */
  bundle: readonly string[];
  /** The files copied as they are (the icons, the web-app manifest). */
  copied: readonly string[];
  /** The text engine's files, at the addresses the page asks for them (with their version tag). */
  engine: readonly string[];
}

export function precacheList({ bundle, copied, engine }: BuiltFiles): string[] {
  const files = [...bundle, ...copied].filter((name) => !NOT_FOR_THE_PAGE.test(name));
  return [...new Set([...files, ...engine, ...EDITOR_START_FILES])].sort();
}
