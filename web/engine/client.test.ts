import { describe, expect, it } from 'vitest';
import { WasmTextEngineClient, type WasmTextEngine } from './client';

/** An engine module whose class answers like the real one for the few calls used here. */
function moduleWith(overrides: Partial<Record<keyof WasmTextEngine, unknown>>) {
  const base: Record<string, unknown> = {
    diff: () => '{"summary":{"added":0,"deleted":0,"beforeLines":0,"afterLines":0},"ops":[]}',
    merge3: () => '{}',
    findInText: () => '{"query":"a","count":0,"matches":[]}',
    normalizePath: (path: string) => path.trim(),
    parentPath: () => '',
    basenamePath: () => '',
    pathBasename: () => '',
    compareVersions: () => 'not json',
    isHiddenCrossSearchFile: () => '{"hidden":true}',
    collectFolderPaths: () => '{"folders":[""]}',
    search: (...args: unknown[]) => JSON.stringify({ args }),
    clearIndex: () => {},
    indexDocument: () => {
      throw new Error('index full');
    },
    ...overrides,
  };
  return async () => ({
    default: async () => ({
      WasmTextEngine: function WasmTextEngine(this: Record<string, unknown>) {
        Object.assign(this, base);
      } as unknown as new () => WasmTextEngine,
    }),
  });
}

async function clientWith(overrides: Partial<Record<keyof WasmTextEngine, unknown>> = {}) {
  const client = new WasmTextEngineClient();
  const answer = await client.init({ modulePath: 'engine.js', importModule: moduleWith(overrides) });
  return { client, answer };
}

describe('WasmTextEngineClient', () => {
  it('initialises and wraps answers in envelopes', async () => {
    const { client, answer } = await clientWith();
    expect(answer).toEqual({ code: 200, message: 'initialized', data: { ready: true } });
    expect(client.isHiddenCrossSearchFile('.git/x')).toEqual({ code: 200, message: 'ok', data: { hidden: true } });
    expect(client.clearIndex()).toEqual({ code: 200, message: 'ok', data: { cleared: true } });
    expect(client.search('q')).toEqual({ code: 200, message: 'ok', data: { args: ['q', 20, false, false] } });
    expect(client.normalizePath('  a ')).toBe('a');
  });

  it('reports failures by operation', async () => {
    const { client } = await clientWith({
      normalizePath: () => {
        throw new Error('bad path');
      },
    });
    expect(client.compareVersions('a', 'b').message).toMatch(/^compareVersions failed: /);
    expect(client.indexDocument('1', 'x')).toEqual({ code: 500, message: 'indexDocument failed: index full' });
    expect(client.extractTags('#x')).toEqual({
      code: 500,
      message: 'extractTags failed: wasm method extractTags is unavailable',
    });
    expect(() => client.normalizePath('x')).toThrow('normalizePath failed: bad path');
  });

  it('refuses a stale artifact that lacks required methods', async () => {
    const { answer } = await clientWith({ collectFolderPaths: undefined });
    expect(answer).toEqual({
      code: 500,
      message: 'init failed: wasm engine methods are incomplete (possibly stale artifact)',
    });
  });

  it('reports a loader that fails', async () => {
    const client = new WasmTextEngineClient();
    const answer = await client.init({ importModule: () => Promise.reject(new Error('404')) });
    expect(answer).toEqual({ code: 500, message: 'init failed: 404' });
    expect(client.diff('a', 'b')).toEqual({ code: 500, message: 'diff failed: engine not initialized' });
  });
});
