import { cpSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { defineConfig, type Plugin } from 'vitest/config';
import { ARTIFACT_VERSION_TAG } from './engine/artifact.ts';

const webRoot = fileURLToPath(new URL('.', import.meta.url));
const version = readFileSync(new URL('../VERSION', import.meta.url), 'utf8').trim();

// Site-verification tags and the analytics tracker are deployment settings: a build without
// them (the default, and every desktop build) carries neither.
//   QUILLORY_SITE_VERIFICATION="name=code;name=code"   one meta tag per pair
//   QUILLORY_ANALYTICS_SCRIPT=https://tracker.example/script.js?id=ACCOUNT
function deploymentTags(): Plugin {
  return {
    name: 'quillory-deployment-tags',
    transformIndexHtml() {
      const tags = [];
      for (const pair of (process.env.QUILLORY_SITE_VERIFICATION ?? '').split(';')) {
        const [name, content] = pair.split('=').map((part) => part.trim());
        if (name && content) {
          tags.push({ tag: 'meta', attrs: { name, content }, injectTo: 'head' as const });
        }
      }
      const tracker = (process.env.QUILLORY_ANALYTICS_SCRIPT ?? '').trim();
      if (tracker) {
        // Inserted before the page's first script, asynchronously, so it never delays start-up.
        tags.push({
          tag: 'script',
          children:
            `(function(){var s=document.createElement("script");s.async=true;` +
            `s.src=${JSON.stringify(tracker).replace(/</g, '\\u003c')};` +
            `var f=document.getElementsByTagName("script")[0];f.parentNode.insertBefore(s,f);})();`,
          injectTo: 'head' as const,
        });
      }
      return tags;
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
          ...(client ? [{ tag: 'link', attrs: { rel: 'modulepreload', href: `./${client.fileName}` }, injectTo: 'head' as const }] : []),
          { tag: 'link', attrs: { rel: 'modulepreload', href: `./wasm_text_engine/text_engine.js?${tag}` }, injectTo: 'head' as const },
          {
            tag: 'link',
            attrs: { rel: 'preload', as: 'fetch', crossorigin: 'anonymous', href: `./wasm_text_engine/text_engine.wasm?${tag}` },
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

// The page is built into the repository's dist/, which the service serves and the desktop
// program packs. Relative asset addresses keep the page working from any base path, a file
// address and the desktop program's own scheme alike.
export default defineConfig({
  root: webRoot,
  base: './',
  envPrefix: 'QUILLORY_',
  define: { __QUILLORY_VERSION__: JSON.stringify(version) },
  plugins: [deploymentTags(), textEngineHints(), editorDistribution()],
  build: {
    outDir: fileURLToPath(new URL('../dist', import.meta.url)),
    emptyOutDir: true,
    target: 'es2022',
    rolldownOptions: {
      onLog(level, log, handler) {
        // The debug console runs what the developer types into it; that eval is its job.
        if (log.code === 'EVAL' && log.id?.includes('/node_modules/eruda/')) return;
        handler(level, log);
      },
      output: {
        // The dictionaries change with every feature; as their own chunk they download beside
        // the entry chunk and stay cached when only code changed.
        codeSplitting: { groups: [{ name: 'dictionary', test: /shell[\\/]i18n[\\/]texts\.ts$/ }] },
      },
    },
  },
  test: {
    include: ['**/*.test.ts'],
    exclude: ['node_modules/**', 'e2e/**'],
    environment: 'node',
  },
});
