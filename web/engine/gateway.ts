// window.wasmTextEngineGateway: the rest of the page's only door to the text engine. Loads the
// client chunk on first use, keeps the readiness state, and turns the engine's UTF-8 byte
// offsets into string indices before anyone else sees them.

import { findLoader, loaderCandidates, locateFileFor } from './artifact';
import type { WasmTextEngineClient } from './client';
import { errorMessage } from '../shell/errors';
import { failure, success, type EngineResult } from './envelope';
import { byteOffsetConverter, charWindow } from './offsets';
import type { FileEntry } from '../documents/library/entries';

export interface GatewayInitOptions {
  modulePath?: string;
  moduleOptions?: Record<string, unknown>;
}

export interface DiffRow {
  type: 'same' | 'added' | 'removed';
  left: string;
  right: string;
}

interface EngineHit {
  start: number;
  end: number;
  snippet?: string;
}
interface SearchAnswer {
  query?: string;
  results?: {
    docId: string;
    filename?: string;
    score: number;
    snippet: string;
    matchCount: number;
    hits?: EngineHit[];
  }[];
  total?: number;
}
type SearchOptions = { limit?: number; caseSensitive?: boolean; wholeWord?: boolean };

const READY_ANSWER = () => success({ enabled: true, ready: true }, 'ready');
const SNIPPET_RADIUS = 30;

interface TextEngineStatus {
  enabled: true;
  ready: boolean;
  disabledByError: boolean;
  initPromise: Promise<EngineResult> | null;
  initError: string | null;
  warned: boolean;
  client: WasmTextEngineClient | null;
}

export function createTextEngineGateway() {
  const status: TextEngineStatus = {
    enabled: true,
    ready: false,
    disabledByError: false,
    initPromise: null,
    initError: null,
    warned: false,
    client: null,
  };

  const readyClient = (): WasmTextEngineClient | null =>
    !status.disabledByError && status.ready ? status.client : null;

  async function start(options: GatewayInitOptions): Promise<EngineResult> {
    try {
      // The client chunk and the artifact search do not depend on each other.
      const [{ WasmTextEngineClient }, loader] = await Promise.all([
        import('./client'),
        findLoader(loaderCandidates(options.modulePath, window.location.href)),
      ]);
      const client = new WasmTextEngineClient();
      if (!loader) {
        // Not disabled: a later call looks again (the artifact may be deployed meanwhile).
        status.initPromise = null;
        return failure('Text engine artifact not found');
      }
      const answer = await client.init({
        modulePath: loader,
        moduleOptions: { locateFile: locateFileFor(loader), ...(options.moduleOptions ?? {}) },
      });
      if (answer.code !== 200) throw new Error(answer.message || 'init failed');
      status.client = client;
      status.ready = true;
      // Lets start-up measurements find the moment the engine became usable.
      performance.mark('text-engine-ready');
      return READY_ANSWER();
    } catch (error) {
      status.disabledByError = true;
      status.initError = errorMessage(error) || 'unknown init error';
      if (!status.warned) {
        status.warned = true;
        console.warn(`init failed, fallback to built-in implementation: ${status.initError}`);
      }
      return failure(status.initError);
    }
  }

  function init(options: GatewayInitOptions = {}): Promise<EngineResult> {
    if (status.disabledByError) return Promise.resolve(failure(status.initError || 'text engine disabled'));
    if (status.ready) return Promise.resolve(READY_ANSWER());
    status.initPromise ??= start(options ?? {});
    return status.initPromise;
  }

  /** Runs an operation that answers an envelope, or the named failure while not ready. */
  function enveloped<T>(unavailable: string, run: (client: WasmTextEngineClient) => EngineResult<T>): EngineResult<T> {
    const client = readyClient();
    return client ? run(client) : failure(unavailable);
  }

  /** Runs an operation that answers a value or throws, including while not ready. */
  function throwing<T>(operation: string, run: (client: WasmTextEngineClient) => T): T {
    const client = readyClient();
    if (!client) throw new Error(`smart ${operation} unavailable`);
    return run(client);
  }

  function unwrap<T>(operation: string, answer: EngineResult<T>): T {
    if (answer.code !== 200) throw new Error(answer.message || `${operation} failed`);
    return answer.data;
  }

  function isHidden(client: WasmTextEngineClient, name: unknown): boolean {
    const answer = client.isHiddenCrossSearchFile(name ?? '');
    return answer.code === 200 && answer.data.hidden === true;
  }

  /** Rebuilds the index from the library, hidden files left out; answers the indexed entries by id. */
  function reindexLibrary(client: WasmTextEngineClient): Map<string, FileEntry> {
    const indexed = new Map<string, FileEntry>();
    client.clearIndex();
    for (const entry of Array.isArray(window.files) ? window.files : []) {
      if (!entry || entry.type !== 'file' || !entry.id || isHidden(client, entry.name)) continue;
      client.indexDocument(String(entry.id), String(entry.content ?? ''));
      indexed.set(String(entry.id), entry);
    }
    return indexed;
  }

  function searchFilesDetailed(query: unknown, options: SearchOptions = {}) {
    return enveloped('smart search unavailable', (client) => {
      try {
        const visible = reindexLibrary(client);
        const answer = client.search(query, options ?? {});
        if (answer.code !== 200) throw new Error(answer.message);
        const found = answer.data as SearchAnswer;
        let totalMatches = 0;
        const files = (found.results ?? []).map((result) => {
          const entry = visible.get(String(result.docId));
          const content = String(entry?.content ?? '');
          const toIndex = byteOffsetConverter(content);
          const hits = (result.hits ?? []).map((hit, index) => {
            const start = toIndex(hit.start);
            const end = Math.max(start, toIndex(hit.end));
            return { index, start, end, snippet: hit.snippet || charWindow(content, start, end, SNIPPET_RADIUS) };
          });
          totalMatches += hits.length;
          return { docId: result.docId, filename: entry?.name ?? result.filename ?? '', matchCount: hits.length, hits };
        });
        return success({ query: query as string, files, fileCount: files.length, totalMatches });
      } catch (error) {
        return failure(`smart search failed: ${errorMessage(error) || 'unknown error'}`);
      }
    });
  }

  return {
    init,
    ensureReady: (): Promise<EngineResult | { code: 200; message: 'ready' }> =>
      readyClient() ? Promise.resolve({ code: 200, message: 'ready' }) : init(),
    getStatus: () => ({
      enabled: status.enabled,
      ready: status.ready,
      disabledByError: status.disabledByError,
      initError: status.initError,
    }),

    /** Rows of a line diff, or null when the engine cannot answer. */
    diff(a: unknown, b: unknown): DiffRow[] | null {
      const client = readyClient();
      if (!client) return null;
      const answer = client.diff(a, b);
      const ops = answer.code === 200 ? (answer.data as { ops?: unknown }).ops : null;
      if (!Array.isArray(ops)) return null;
      return ops.map(({ type, text }: { type: string; text: string }) => {
        if (type === 'add') return { type: 'added', left: '', right: text };
        if (type === 'delete') return { type: 'removed', left: text, right: '' };
        return { type: 'same', left: text, right: text };
      });
    },
    merge3: (base: unknown, local: unknown, remote: unknown, strategy?: string) =>
      enveloped('smart merge unavailable', (client) => client.merge3(base, local, remote, strategy)),
    compareVersions: (a: unknown, b: unknown) =>
      throwing('compareVersions', (client) => unwrap('compareVersions', client.compareVersions(a, b))),

    searchFiles: (query: unknown, options: SearchOptions = {}) =>
      enveloped('smart search unavailable', (client) => {
        reindexLibrary(client);
        return client.search(query, options ?? {});
      }),
    searchFilesDetailed,
    findInText(content: unknown, query: unknown, options: { caseSensitive?: boolean } = {}) {
      return enveloped('smart find unavailable', (client) => {
        const text = String(content ?? '');
        const answer = client.findInText(text, query, options ?? {});
        if (answer.code !== 200) return answer;
        const found = answer.data as { query?: string; matches?: EngineHit[] };
        const toIndex = byteOffsetConverter(text);
        const matches = (found.matches ?? []).map((match) => {
          const start = toIndex(match.start);
          const end = Math.max(start, toIndex(match.end));
          return { start, end, snippet: charWindow(text, start, end, SNIPPET_RADIUS) };
        });
        return success({ query: found.query ?? String(query ?? ''), count: matches.length, matches });
      });
    },
    replaceAllText: (
      content: unknown,
      query: unknown,
      replacement: unknown,
      options: { caseSensitive?: boolean } = {},
    ) =>
      enveloped('smart replace unavailable', (client) =>
        client.replaceAllText(content, query, replacement, options ?? {}),
      ),
    extractTags: (content: unknown) =>
      enveloped('smart extractTags unavailable', (client) => client.extractTags(content)),

    slashPalette: (query: unknown, options: { language?: string; limit?: number; includeHidden?: boolean } = {}) =>
      enveloped('slash palette unavailable', (client) => client.slashPalette(query ?? '', options ?? {})),
    slashPaletteSettings: (language: unknown) =>
      enveloped('slash palette settings unavailable', (client) => client.slashPaletteSettings(language)),

    normalizePath: (path: unknown) => throwing('normalizePath', (client) => client.normalizePath(path)),
    parentPath: (path: unknown) => throwing('parentPath', (client) => client.parentPath(path)),
    basenamePath: (path: unknown) => throwing('basenamePath', (client) => client.basenamePath(path)),
    pathBasename: (path: unknown) => throwing('pathBasename', (client) => client.pathBasename(path)),
    isHiddenCrossSearchFile: (name: unknown): boolean =>
      throwing(
        'isHiddenCrossSearchFile',
        (client) => unwrap('isHiddenCrossSearchFile', client.isHiddenCrossSearchFile(name)).hidden === true,
      ),
    collectFolderPaths: (listing: unknown): string[] =>
      throwing(
        'collectFolderPaths',
        (client) => unwrap('collectFolderPaths', client.collectFolderPaths(listing)).folders,
      ),

    analyze: (content: unknown) => enveloped('smart analyze unavailable', (client) => client.analyze(content)),
    similarity: (a: unknown, b: unknown) =>
      enveloped('smart similarity unavailable', (client) => client.similarity(a, b)),
  };
}

export type TextEngineGateway = ReturnType<typeof createTextEngineGateway>;

/** The page's one gateway; modules import it, features loaded later find it on window. */
export const textEngine = createTextEngineGateway();
