// The files the offline worker fetches when it is installed: everything the page needs to start
// and to open and edit its library without a network, including what it loads only later.
// Pure; the build hands in what it wrote. Paths are relative to the site root, where the worker
// is served.

import { withVersionTag } from '../engine/artifact';

/**
 * What the editor component loads from its own distribution when it is created, in either
 * theme: its Markdown engine, its texts (always English), its icons and the content styles. The
 * renderers it loads for formulas, diagrams and code are kept by the worker once they were used.
 */
export const EDITOR_START_FILES = [
  'vditor/dist/js/lute/lute.min.js',
  'vditor/dist/js/i18n/en_US.js',
  'vditor/dist/js/icons/ant.js',
  'vditor/dist/css/content-theme/light.css',
  'vditor/dist/css/content-theme/dark.css',
];

/** The text engine's files, at the addresses the page asks for (with their version tag). */
const ENGINE_FILES = ['wasm_text_engine/text_engine.js', 'wasm_text_engine/text_engine.wasm'];

// Only the form of the address matters here: the page asks for the same path and query.
const SITE = 'https://site.invalid/';

/** Written by the build for the programs serving the page, never loaded by the page itself. */
const NOT_FOR_THE_PAGE = /\.map$|^content-security-policy\.txt$/;

export interface BuiltFiles {
  /** The files the page's build wrote (chunks, styles, fonts, index.html). */
  bundle: readonly string[];
  /** The files copied as they are (the icons, the web-app manifest). */
  copied: readonly string[];
}

export function precacheList({ bundle, copied }: BuiltFiles): string[] {
  const engine = ENGINE_FILES.map((path) => withVersionTag(path, SITE).slice(SITE.length));
  const files = [...bundle, ...copied].filter((name) => !NOT_FOR_THE_PAGE.test(name));
  return [...new Set([...files, ...engine, ...EDITOR_START_FILES])].sort();
}
