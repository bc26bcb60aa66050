// Lint rules for the web UI and for every test script of the repository. Run from the
// repository's root by scripts/lint (`make lint`), so the file patterns below start there.

import js from '@eslint/js';
import prettier from 'eslint-config-prettier';
import { createNodeResolver, importX } from 'eslint-plugin-import-x';
import globals from 'globals';
import tseslint from 'typescript-eslint';
import { ALLOWED_WINDOW_MEMBERS } from './lint/allowedWindowMembers.js';
import { windowMembers } from './lint/windowMembers.js';

const PAGE_SOURCES = ['web/**/*.ts'];
const TOOLING = ['web/vite.config.ts'];
const SCRIPTS = [
  'web/**/*.{js,mjs}',
  'host/src/**/*.js',
  'tests/**/*.mjs',
  'server/tests/**/*.mjs',
  'host/**/*.mjs',
  'wasm_text_engine/**/*.mjs',
  'scripts/**/*.mjs',
];

export default tseslint.config(
  { ignores: ['**/node_modules/**', 'dist/**', 'build/**', 'web/public/**'] },
  {
    files: [...PAGE_SOURCES, ...SCRIPTS],
    extends: [js.configs.recommended],
    plugins: { 'import-x': importX },
    settings: {
      'import-x/extensions': ['.ts', '.js', '.mjs'],
      'import-x/parsers': { '@typescript-eslint/parser': ['.ts'] },
      'import-x/resolver-next': [createNodeResolver({ extensions: ['.ts', '.js', '.mjs', '.json'] })],
    },
    rules: {
      'import-x/no-cycle': 'error',
      'no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_', caughtErrors: 'none' }],
    },
  },
  {
    files: PAGE_SOURCES,
    ignores: TOOLING,
    extends: [tseslint.configs.recommended],
    languageOptions: {
      // The test configuration covers the page's sources and their unit tests; the offline
      // worker has its own, for a worker's globals instead of a page's.
      parserOptions: {
        project: ['./tsconfig.test.json', './offline/worker/tsconfig.json'],
        tsconfigRootDir: import.meta.dirname,
      },
      globals: globals.browser,
    },
    plugins: { quillory: { rules: { 'window-members': windowMembers } } },
    rules: {
      '@typescript-eslint/no-floating-promises': 'error',
      '@typescript-eslint/no-misused-promises': [
        'error',
        { checksVoidReturn: { arguments: false, attributes: false } },
      ],
      '@typescript-eslint/no-unused-vars': [
        'error',
        { argsIgnorePattern: '^_', varsIgnorePattern: '^_', caughtErrors: 'none' },
      ],
      'quillory/window-members': ['error', { allowed: ALLOWED_WINDOW_MEMBERS }],
    },
  },
  {
    // The browser suites' entry (never shipped) publishes their one object besides the page's.
    files: ['web/suites/**/*.ts'],
    rules: { 'quillory/window-members': ['error', { allowed: [...ALLOWED_WINDOW_MEMBERS, 'suiteHooks'] }] },
  },
  {
    files: TOOLING,
    extends: [tseslint.configs.recommended],
    languageOptions: { globals: globals.node },
  },
  {
    files: SCRIPTS,
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    // The desktop program wraps each of these in a call of its own and injects it as a script.
    files: ['host/src/**/*.js'],
    languageOptions: { sourceType: 'script' },
  },
  prettier,
);
