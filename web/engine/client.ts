// WasmTextEngineClient: creates the WebAssembly text engine, parses its JSON answers and wraps
// each in an envelope. Loaded as its own chunk by the gateway, the only caller.

import { errorMessage } from '../shell/errors';
import { failure, success, type EngineResult } from './envelope';

/** The engine class as the binding layer exposes it: strings in, strings out. */
export interface WasmTextEngine {
  diff(before: string, after: string): string;
  merge3(base: string, local: string, remote: string, strategy: string): string;
  compareVersions(a: string, b: string): string;
  indexDocument(id: string, text: string): void;
  removeDocument(id: string): void;
  clearIndex(): void;
  search(query: string, limit: number, caseSensitive: boolean, wholeWord: boolean): string;
  findInText?(text: string, query: string, caseSensitive: boolean): string;
  replaceAllText?(text: string, query: string, replacement: string, caseSensitive: boolean): string;
  extractTags?(text: string): string;
  slashPalette?(query: string, language: string, limit: number, includeHidden: boolean): string;
  slashPaletteSettings?(language: string): string;
  analyze(text: string): string;
  similarity(a: string, b: string): string;
  normalizePath(path: string): string;
  parentPath(path: string): string;
  basenamePath(path: string): string;
  pathBasename(path: string): string;
  isHiddenCrossSearchFile(name: string): string;
  collectFolderPaths(listing: string): string;
}

interface EngineModule {
  WasmTextEngine: new () => WasmTextEngine;
}
type ModuleFactory = (options: Record<string, unknown>) => Promise<EngineModule>;

export interface ClientInitOptions {
  modulePath?: string;
  moduleOptions?: Record<string, unknown>;
  /** Loads the loader module; the page imports it, tests may hand in their own. */
  importModule?: (url: string) => Promise<{ default: ModuleFactory }>;
}

const REQUIRED_METHODS = [
  'diff',
  'merge3',
  'findInText',
  'normalizePath',
  'parentPath',
  'basenamePath',
  'pathBasename',
  'compareVersions',
  'isHiddenCrossSearchFile',
  'collectFolderPaths',
] as const;

type OptionalMethod = 'findInText' | 'replaceAllText' | 'extractTags' | 'slashPalette' | 'slashPaletteSettings';

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

export class WasmTextEngineClient {
  private engine: WasmTextEngine | null = null;

  async init(options: ClientInitOptions = {}): Promise<EngineResult<{ ready: true }>> {
    try {
      const modulePath = options.modulePath ?? '../dist/text_engine.js';
      const importModule = options.importModule ?? ((url: string) => import(/* @vite-ignore */ url));
      const factory = (await importModule(modulePath)).default;
      const module = await factory({ ...(options.moduleOptions ?? {}) });
      const engine = new module.WasmTextEngine();
      const missing = REQUIRED_METHODS.filter((name) => typeof engine[name] !== 'function');
      if (missing.length > 0) {
        return failure('init failed: wasm engine methods are incomplete (possibly stale artifact)');
      }
      this.engine = engine;
      return success({ ready: true }, 'initialized');
    } catch (error) {
      return failure(`init failed: ${errorMessage(error)}`);
    }
  }

  private use(): WasmTextEngine {
    if (!this.engine) throw new Error('engine not initialized');
    return this.engine;
  }

  private call<T>(operation: string, run: (engine: WasmTextEngine) => T): EngineResult<T> {
    try {
      return success(run(this.use()));
    } catch (error) {
      return failure(`${operation} failed: ${errorMessage(error)}`);
    }
  }

  private json<T = unknown>(operation: string, run: (engine: WasmTextEngine) => string): EngineResult<T> {
    return this.call(operation, (engine) => JSON.parse(run(engine)) as T);
  }

  /** Methods a stale artifact may lack: checked on every call, answered as a failure. */
  private optional<T = unknown>(operation: OptionalMethod, ...args: (string | number | boolean)[]): EngineResult<T> {
    return this.json<T>(operation, (engine) => {
      const method = engine[operation] as ((...values: unknown[]) => string) | undefined;
      if (typeof method !== 'function') throw new Error(`wasm method ${operation} is unavailable`);
      return method.apply(engine, args);
    });
  }

  private path(operation: 'normalizePath' | 'parentPath' | 'basenamePath' | 'pathBasename', path: unknown): string {
    try {
      return this.use()[operation](text(path));
    } catch (error) {
      throw new Error(`${operation} failed: ${errorMessage(error)}`, { cause: error });
    }
  }

  diff(a: unknown, b: unknown) {
    return this.json('diff', (engine) => engine.diff(text(a), text(b)));
  }

  merge3(base: unknown, local: unknown, remote: unknown, strategy?: string) {
    return this.json('merge3', (engine) => engine.merge3(text(base), text(local), text(remote), strategy || 'manual'));
  }

  compareVersions(a: unknown, b: unknown) {
    return this.json('compareVersions', (engine) => engine.compareVersions(text(a), text(b)));
  }

  indexDocument(id: unknown, content: unknown) {
    return this.call('indexDocument', (engine) => {
      engine.indexDocument(text(id), text(content));
      return { indexed: true };
    });
  }

  removeDocument(id: unknown) {
    return this.call('removeDocument', (engine) => {
      engine.removeDocument(text(id));
      return { removed: true };
    });
  }

  clearIndex() {
    return this.call('clearIndex', (engine) => {
      engine.clearIndex();
      return { cleared: true };
    });
  }

  /** Options: limit (20), caseSensitive and wholeWord (false). */
  search(query: unknown, options: { limit?: number; caseSensitive?: boolean; wholeWord?: boolean } = {}) {
    return this.json('search', (engine) =>
      engine.search(text(query), options.limit || 20, options.caseSensitive === true, options.wholeWord === true),
    );
  }

  findInText(content: unknown, query: unknown, options: { caseSensitive?: boolean } = {}) {
    return this.optional('findInText', text(content), text(query), options.caseSensitive === true);
  }

  replaceAllText(content: unknown, query: unknown, replacement: unknown, options: { caseSensitive?: boolean } = {}) {
    return this.optional(
      'replaceAllText',
      text(content),
      text(query),
      text(replacement),
      options.caseSensitive === true,
    );
  }

  extractTags(content: unknown) {
    return this.optional('extractTags', text(content));
  }

  /** Options: language (""), limit (24; 0 counts as 24), includeHidden (false). */
  slashPalette(query: unknown, options: { language?: string; limit?: number; includeHidden?: boolean } = {}) {
    return this.optional(
      'slashPalette',
      text(query),
      options.language ?? '',
      options.limit || 24,
      options.includeHidden === true,
    );
  }

  slashPaletteSettings(language: unknown) {
    return this.optional('slashPaletteSettings', text(language));
  }

  analyze(content: unknown) {
    return this.json('analyze', (engine) => engine.analyze(text(content)));
  }

  similarity(a: unknown, b: unknown) {
    return this.json('similarity', (engine) => engine.similarity(text(a), text(b)));
  }

  isHiddenCrossSearchFile(name: unknown) {
    return this.json<{ hidden: boolean }>('isHiddenCrossSearchFile', (engine) =>
      engine.isHiddenCrossSearchFile(text(name)),
    );
  }

  collectFolderPaths(listing: unknown) {
    return this.json<{ folders: string[] }>('collectFolderPaths', (engine) => engine.collectFolderPaths(text(listing)));
  }

  normalizePath = (path: unknown) => this.path('normalizePath', path);
  parentPath = (path: unknown) => this.path('parentPath', path);
  basenamePath = (path: unknown) => this.path('basenamePath', path);
  pathBasename = (path: unknown) => this.path('pathBasename', path);
}
