import { cpSync, mkdirSync, readdirSync, readFileSync, renameSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build, loadEnv } from 'vite';
import { defineConfig, type Plugin } from 'vitest/config';
import { buildSettings } from './buildSettings.ts';
import { contentSecurityPolicy } from './contentSecurityPolicy.ts';
import { ARTIFACT_VERSION_TAG } from './engine/artifact.ts';
import { precacheList } from './offline/precacheList.ts';

const webRoot = fileURLToPath(new URL('.', import.meta.url));
const version = readFileSync(new URL('../VERSION', import.meta.url), 'utf8').trim();

// Values written into the page's head by this build, escaped for an attribute.
function attribute(value: string): string {
  return value.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// The page's head as a deployment sets it up: the content security policy first (a meta
// element governs only what comes after it), then the site-verification tags and the analytics
// tracker, which a build without them (the default, and every desktop build) carries neither of.
// The policy is also written to content-security-policy.txt for the programs that serve the
// page to send as a header.
//   QUILLORY_SITE_VERIFICATION="name=code;name=code"   one meta tag per pair
//   QUILLORY_ANALYTICS_SCRIPT=https://tracker.example/script.js?id=ACCOUNT
function pageHead(env: Record<string, string>): Plugin {
  const tracker = (env.QUILLORY_ANALYTICS_SCRIPT ?? '').trim();
  const policy = contentSecurityPolicy({ settings: buildSettings(env), analyticsScript: tracker });
  return {
    name: 'quillory-page-head',
    transformIndexHtml(html) {
      // Right after the character set, which has to stay within the page's first bytes, and
      // before every script.
      const charset = '<meta charset="UTF-8">';
      if (!html.includes(charset))
        throw new Error(`index.html has no ${charset} to put the content security policy after`);
      const head = [`<meta http-equiv="Content-Security-Policy" content="${attribute(policy)}">`];
      for (const pair of (env.QUILLORY_SITE_VERIFICATION ?? '').split(';')) {
        const [name, content] = pair.split('=').map((part) => part.trim());
        if (name && content) head.push(`<meta name="${attribute(name)}" content="${attribute(content)}">`);
      }
      // A script element of its own (no inline loader, which the policy would not run),
      // asynchronous so it never delays start-up.
      if (tracker) head.push(`<script async src="${attribute(tracker)}"></script>`);
      return html.replace(charset, [charset, ...head].join('\n  '));
    },
    generateBundle() {
      this.emitFile({ type: 'asset', fileName: 'content-security-policy.txt', source: `${policy}\n` });
    },
  };
}

// The text engine is needed right after start, so its client chunk, loader and module file are
// announced in the page head: the browser fetches them while the entry chunk is still loading.
function textEngineHints(): Plugin {
  return {
    name: 'quillory-text-engine-hints',
    transformIndexHtml: {
      order: 'post',
      handler(_html, context) {
        const client = Object.values(context.bundle ?? {}).find(
          (output) => output.type === 'chunk' && output.facadeModuleId?.endsWith('/engine/client.ts'),
        );
        const tag = `v=${ARTIFACT_VERSION_TAG}`;
        return [
          ...(client
            ? [
                {
                  tag: 'link',
                  attrs: { rel: 'modulepreload', href: `./${client.fileName}` },
                  injectTo: 'head' as const,
                },
              ]
            : []),
          {
            tag: 'link',
            attrs: { rel: 'modulepreload', href: `./wasm_text_engine/text_engine.js?${tag}` },
            injectTo: 'head' as const,
          },
          {
            tag: 'link',
            attrs: {
              rel: 'preload',
              as: 'fetch',
              crossorigin: 'anonymous',
              href: `./wasm_text_engine/text_engine.wasm?${tag}`,
            },
            injectTo: 'head' as const,
          },
        ];
      },
    },
  };
}

// The editor component loads its engine, renderers, styles, fonts, icons and emoji images on
// demand from `${cdn}/dist/...`; its whole distribution is copied beside the page so all of them
// come from the page's own origin (and from the desktop program's asset table).
function editorDistribution(): Plugin {
  const source = fileURLToPath(new URL('./node_modules/vditor/dist', import.meta.url));
  return {
    name: 'quillory-editor-distribution',
    apply: 'build',
    writeBundle(options) {
      if (!options.dir) throw new Error('the build has no output folder for the editor distribution');
      cpSync(source, join(options.dir, 'vditor', 'dist'), { recursive: true });
    },
  };
}

// The browser suites' entry is built in the same run as the page, so that it shares the page's
// chunks (and, loaded into a started page, its very modules), and is then moved out of dist/:
// what is shipped carries nothing meant for tests. The suites serve it from build/web-suite/
// under the address it was built for.
const SUITE_ENTRY = 'suite-hooks';
const SUITE_ENTRY_FILE = `assets/${SUITE_ENTRY}.js`;
const suiteOutDir = fileURLToPath(new URL('../build/web-suite', import.meta.url));

function suiteEntryOutOfDist(): Plugin {
  return {
    name: 'quillory-suite-entry-out-of-dist',
    apply: 'build',
    writeBundle(options) {
      if (!options.dir) throw new Error('the build has no output folder for the suites entry');
      const target = join(suiteOutDir, SUITE_ENTRY_FILE);
      mkdirSync(dirname(target), { recursive: true });
      renameSync(join(options.dir, SUITE_ENTRY_FILE), target);
    },
  };
}

// The offline worker, served as /sw.js at the site root under that fixed name. A worker script
// cannot share the page's chunks, so it is built on its own into one classic script, with the
// list of this build's files written into it: every build whose files differ is a new worker to
// the browser, which installs it and fetches the new files.
const OFFLINE_WORKER_ENTRY = join(webRoot, 'offline', 'worker', 'worker.ts');

async function offlineWorkerScript(precache: string[]): Promise<string> {
  const result = await build({
    configFile: false,
    root: webRoot,
    publicDir: false,
    logLevel: 'warn',
    define: { __OFFLINE_PRECACHE__: JSON.stringify(precache) },
    build: {
      write: false,
      target: 'es2022',
      lib: { entry: OFFLINE_WORKER_ENTRY, formats: ['iife'], name: 'offlineWorker' },
    },
  });
  const outputs = Array.isArray(result) ? result : [result];
  const chunk = outputs
    .flatMap((output) => ('output' in output ? output.output : []))
    .find((file) => file.type === 'chunk');
  if (!chunk || chunk.type !== 'chunk') throw new Error('the offline worker build wrote no script');
  return chunk.code;
}

function offlineWorker(): Plugin {
  const copied = fileURLToPath(new URL('./public', import.meta.url));
  return {
    name: 'quillory-offline-worker',
    apply: 'build',
    // After the page's own files (index.html among them) are in the bundle.
    enforce: 'post',
    async generateBundle(_options, bundle) {
      const precache = precacheList({
        bundle: Object.keys(bundle).filter((name) => name !== SUITE_ENTRY_FILE),
        copied: readdirSync(copied, { withFileTypes: true, recursive: true })
          .filter((entry) => entry.isFile())
          .map((entry) => relative(copied, join(entry.parentPath, entry.name))),
        engine: ['text_engine.js', 'text_engine.wasm'].map(
          (file) => `wasm_text_engine/${file}?v=${ARTIFACT_VERSION_TAG}`,
        ),
      });
      this.emitFile({ type: 'asset', fileName: 'sw.js', source: await offlineWorkerScript(precache) });
    },
  };
}

// The page is built into the repository's dist/, which the service serves and the desktop
// program packs. Relative asset addresses keep the page working from any base path, a file
// address and the desktop program's own scheme alike.
export default defineConfig(({ mode }) => ({
  root: webRoot,
  base: './',
  envPrefix: 'QUILLORY_',
  define: { __QUILLORY_VERSION__: JSON.stringify(version) },
  // The same QUILLORY_ variables the page reads through import.meta.env.
  plugins: [
    pageHead(loadEnv(mode, webRoot, 'QUILLORY_')),
    textEngineHints(),
    editorDistribution(),
    suiteEntryOutOfDist(),
    offlineWorker(),
  ],
  build: {
    outDir: fileURLToPath(new URL('../dist', import.meta.url)),
    emptyOutDir: true,
    target: 'es2022',
    rolldownOptions: {
      input: { index: join(webRoot, 'index.html'), [SUITE_ENTRY]: join(webRoot, 'suites', 'hooks.ts') },
      onLog(level, log, handler) {
        // The debug console runs what the developer types into it; that eval is its job.
        if (log.code === 'EVAL' && log.id?.includes('/node_modules/eruda/')) return;
        handler(level, log);
      },
      output: {
        entryFileNames: (chunk) => (chunk.name === SUITE_ENTRY ? SUITE_ENTRY_FILE : 'assets/[name]-[hash].js'),
        // The dictionaries change with every feature; as their own chunk they download beside
        // the entry chunk and stay cached when only code changed.
        // The password-strength estimator is loaded on the first keystroke of a new password;
        // named, its chunk is recognisable in the network log.
        codeSplitting: {
          groups: [
            { name: 'dictionary', test: /shell[\\/]i18n[\\/]texts\.ts$/ },
            { name: 'zxcvbn', test: /node_modules[\\/]zxcvbn[\\/]/ },
          ],
        },
      },
    },
  },
  test: {
    include: ['**/*.test.ts'],
    exclude: ['node_modules/**'],
    environment: 'node',
  },
}));
