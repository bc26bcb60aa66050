import { describe, expect, test } from 'vitest';
import { buildSettings } from './buildSettings';
import { contentSecurityPolicy } from './contentSecurityPolicy';

/** The policy as directive → sources. */
function directives(policy: string): Record<string, string[]> {
  return Object.fromEntries(
    policy.split('; ').map((directive) => {
      const [name, ...sources] = directive.split(' ');
      return [name, sources];
    }),
  );
}

describe('content security policy', () => {
  test("runs only the page's own script, no inline handler at all, loads no plug-in, and posts nowhere", () => {
    const text = contentSecurityPolicy({ settings: buildSettings({}) });
    const policy = directives(text);
    expect(policy['script-src']).toEqual(["'self'", "'wasm-unsafe-eval'"]);
    // A handler allowed by its hash could be copied by a document into its own markup.
    expect(text).not.toMatch(/unsafe-hashes|'sha256-/);
    expect(
      Object.entries(policy)
        .filter(([, sources]) => sources.some((source) => source === "'unsafe-inline'" || source === "'unsafe-eval'"))
        .map(([name]) => name),
    ).toEqual(['style-src']);
    expect([policy['object-src'], policy['base-uri'], policy['form-action'], policy['default-src']]).toEqual([
      ["'none'"],
      ["'none'"],
      ["'none'"],
      ["'self'"],
    ]);
  });

  test('connections and frames reach the configured service, its live channel and nothing else', () => {
    const cases: [Record<string, string>, string, string][] = [
      [{}, "'self' http://127.0.0.1:8787 ws://127.0.0.1:8787 data: blob:", "'self' http://127.0.0.1:8787"],
      [
        {
          QUILLORY_SERVICE_ORIGIN: 'https://notes.example.org/',
          QUILLORY_API_BASE: 'https://api.example.org/v2',
          QUILLORY_COLLABORATION_PAGE: 'https://meet.example.org/room',
        },
        "'self' https://notes.example.org https://api.example.org wss://notes.example.org wss://api.example.org data: blob:",
        "'self' https://meet.example.org",
      ],
    ];
    for (const [env, connect, ownFrames] of cases) {
      const policy = directives(contentSecurityPolicy({ settings: buildSettings(env) }));
      expect(policy['connect-src'].join(' ')).toBe(connect);
      // The video players follow the service's frames; they are used only when the user allows them.
      expect(policy['frame-src'].slice(0, ownFrames.split(' ').length).join(' ')).toBe(ownFrames);
      expect(policy['frame-src']).toContain('www.youtube.com');
    }
  });

  test("a deployment's analytics tracker may load and report, from its own origin only", () => {
    const policy = directives(
      contentSecurityPolicy({
        settings: buildSettings({}),
        analyticsScript: ' https://tracker.example/script.js?id=7 ',
      }),
    );
    expect(policy['script-src'].at(-1)).toBe('https://tracker.example');
    expect(policy['connect-src']).toContain('https://tracker.example');
  });

  test('is one line that a header can carry', () => {
    expect(contentSecurityPolicy({ settings: buildSettings({}) })).toMatch(/^[\x20-\x7e]+$/);
  });
});
