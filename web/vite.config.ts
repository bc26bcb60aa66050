import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { defineConfig, type Plugin } from 'vitest/config';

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

// The page is built into the repository's dist/, which the service serves and the desktop
// program packs. Relative asset addresses keep the page working from any base path, a file
// address and the desktop program's own scheme alike.
export default defineConfig({
  root: webRoot,
  base: './',
  envPrefix: 'QUILLORY_',
  define: { __QUILLORY_VERSION__: JSON.stringify(version) },
  plugins: [deploymentTags()],
  build: {
    outDir: fileURLToPath(new URL('../dist', import.meta.url)),
    emptyOutDir: true,
    target: 'es2022',
  },
  test: {
    include: ['**/*.test.ts'],
    exclude: ['node_modules/**', 'e2e/**'],
    environment: 'node',
  },
});
