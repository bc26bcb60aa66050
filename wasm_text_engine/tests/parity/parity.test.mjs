// Loads the WebAssembly build the way the web UI does (default-export factory, locateFile) and
// checks that every operation answers exactly what the native engine answers for the same calls,
// plus known answers where a shared mistake would otherwise pass (byte offsets of Chinese text
// and emoji, flags, limits).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

const repository = resolve(fileURLToPath(import.meta.url), '../../../..');
const wasmDir = process.env.TEXT_ENGINE_WASM_DIR ?? join(repository, 'build/wasm');
const runner = process.env.TEXT_ENGINE_PARITY_RUNNER ?? join(repository, 'build/bin/text_engine_parity_runner');

const OPERATIONS = [
  'diff',
  'merge3',
  'compareVersions',
  'indexDocument',
  'removeDocument',
  'clearIndex',
  'search',
  'findInText',
  'replaceAllText',
  'extractTags',
  'slashPalette',
  'slashPaletteSettings',
  'analyze',
  'similarity',
  'normalizePath',
  'parentPath',
  'basenamePath',
  'pathBasename',
  'isHiddenCrossSearchFile',
  'collectFolderPaths',
];

// A document of `lines` lines from a small vocabulary, and a copy with every `every`-th line
// changed and one line inserted. Few changes take the edit-level path, many the bit table.
function generatedPair(lines, every = 7) {
  const words = ['alpha', '中文', 'beta 😀', '', 'gamma', '```', '- item'];
  const beforeLines = Array.from({ length: lines }, (_, k) => words[(k * k + 3 * k) % words.length]);
  const afterLines = beforeLines.map((line, k) => (k % every === 3 ? `${line} changed` : line));
  afterLines.splice(lines >> 1, 0, 'inserted 插入');
  return [beforeLines.join('\n'), afterLines.join('\n')];
}

const [bigBefore, bigAfter] = generatedPair(3000);
const [similarBefore, similarAfter] = generatedPair(3000, 97);

// Calls in order on one engine; `expect` is a known answer (parsed JSON, or the bare string).
const CASES = [
  {
    method: 'diff',
    args: ['a\nb', 'a\nc'],
    expect: {
      summary: { added: 1, deleted: 1, beforeLines: 2, afterLines: 2 },
      ops: [
        { type: 'equal', text: 'a' },
        { type: 'delete', text: 'b' },
        { type: 'add', text: 'c' },
      ],
    },
  },
  { method: 'diff', args: ['中文\r\n😀\n', '中文\n😀\n\u0000'] },
  { method: 'diff', args: [bigBefore, bigAfter] },
  { method: 'diff', args: [similarBefore, similarAfter] },
  { method: 'diff', args: ['', ''] },
  {
    method: 'merge3',
    args: ['x', 'y', 'z', 'manual'],
    expect: {
      mergedText: '<<<<<<< LOCAL\ny\n=======\nz\n>>>>>>> REMOTE',
      conflictCount: 1,
      hasConflict: true,
      conflicts: [{ line: 1, local: 'y', remote: 'z' }],
    },
  },
  { method: 'merge3', args: ['b\n中', 'l\n中', 'r\n中', 'local'] },
  { method: 'merge3', args: ['b', 'l', 'r', 'remote'] },
  {
    method: 'compareVersions',
    args: ['a\nb', 'a\nc\nd'],
    expect: { hasChanges: true, added: 1, removed: 0, changed: 1 },
  },
  { method: 'indexDocument', args: ['notes/中文.md', '今天 Note 😀 note NOTES'] },
  { method: 'indexDocument', args: ['notes/b.md', 'Another note, lower case'] },
  { method: 'indexDocument', args: ['notes/c.md', 'nothing here'] },
  { method: 'search', args: ['Note', 20, true, false] },
  { method: 'search', args: ['note', 1, false, true] },
  { method: 'search', args: ['note', 0, false, false] },
  { method: 'search', args: ['今天', 5, false, true] },
  { method: 'removeDocument', args: ['notes/b.md'] },
  { method: 'search', args: ['note', 20, false, false] },
  { method: 'clearIndex', args: [] },
  { method: 'search', args: ['note', 20, false, false], expect: { query: 'note', results: [], total: 0 } },
  {
    method: 'findInText',
    args: ['😀a😀A', 'a', false],
    expect: {
      query: 'a',
      count: 2,
      matches: [
        { start: 4, end: 5, snippet: '😀a😀A' },
        { start: 9, end: 10, snippet: '😀a😀A' },
      ],
    },
  },
  { method: 'findInText', args: ['😀a😀A', 'a', true] },
  { method: 'findInText', args: ['中文中文', '文', true] },
  { method: 'findInText', args: ['abc', '', false] },
  {
    method: 'replaceAllText',
    args: ['Cat cat 中CAT', 'cat', '猫', false],
    expect: { text: '猫 猫 中猫', replaced: 3 },
  },
  {
    method: 'replaceAllText',
    args: ['Cat cat 中CAT', 'cat', '猫', true],
    expect: { text: 'Cat 猫 中CAT', replaced: 1 },
  },
  {
    method: 'extractTags',
    args: ["---\ntags: [Work, 'Ideas']\n---\n#todo #x #中文"],
    expect: { tags: ['ideas', 'todo', 'work', '中文'], count: 4 },
  },
  { method: 'slashPalette', args: ['导出pdf', 'zh', 24, false] },
  { method: 'slashPalette', args: ['', ' English ', 3, true] },
  { method: 'slashPalette', args: ['new file', 'en', 0, false] },
  { method: 'slashPaletteSettings', args: ['zh'] },
  { method: 'analyze', args: ['a\nb 😀'], expect: { lines: 2, words: 3, chars: 8, fingerprint: '1638332989' } },
  { method: 'similarity', args: ['kitten', 'sitting'], expect: { score: 0.571429, distance: 3 } },
  { method: 'similarity', args: ['中文', '中'] },
  { method: 'normalizePath', args: ['  /notes/a.md  '], expect: 'notes/a' },
  { method: 'parentPath', args: ['笔记/2024/计划.md'], expect: '笔记/2024' },
  { method: 'basenamePath', args: ['a/b/'], expect: '' },
  { method: 'pathBasename', args: ['a\\b.md'], expect: 'b.md' },
  { method: 'isHiddenCrossSearchFile', args: ['notes/.draft.md'], expect: { hidden: true } },
  {
    method: 'collectFolderPaths',
    args: ['file\tx/y/z.md\nfolder\t中文'],
    expect: { folders: ['', 'x', 'x/y', '中文'] },
  },
];

let module;
const located = [];
let engine;

before(async () => {
  const factory = (await import(pathToFileURL(join(wasmDir, 'text_engine.js')).href)).default;
  module = await factory({
    wasmBinary: readFileSync(join(wasmDir, 'text_engine.wasm')),
    locateFile: (path, prefix) => {
      located.push(path);
      return prefix + path;
    },
  });
  engine = new module.WasmTextEngine();
});

after(() => engine?.delete());

test('the module offers the engine class with every operation and honours locateFile', () => {
  assert.equal(typeof module.WasmTextEngine, 'function');
  for (const operation of OPERATIONS) assert.equal(typeof engine[operation], 'function', operation);
  assert.deepEqual(located, ['text_engine.wasm']);
});

function parsed(answer) {
  if (answer === null || answer === undefined) return answer ?? null;
  try {
    return JSON.parse(answer);
  } catch {
    return answer;
  }
}

test('every call answers what the native engine answers', () => {
  const wasmAnswers = CASES.map(({ method, args }) => engine[method](...args) ?? null);

  const folder = mkdtempSync(join(tmpdir(), 'text-engine-parity-'));
  try {
    const casesFile = join(folder, 'cases.json');
    writeFileSync(casesFile, JSON.stringify(CASES.map(({ method, args }) => ({ method, args }))));
    const native = spawnSync(runner, [casesFile], { encoding: 'utf8', maxBuffer: 256 << 20 });
    assert.equal(native.status, 0, native.stderr);
    const nativeAnswers = JSON.parse(native.stdout);
    assert.equal(nativeAnswers.length, CASES.length);
    CASES.forEach(({ method, args, expect }, k) => {
      const label = `#${k} ${method}(${JSON.stringify(args).slice(0, 80)})`;
      assert.equal(wasmAnswers[k], nativeAnswers[k], label);
      if (expect !== undefined) assert.deepEqual(parsed(wasmAnswers[k]), expect, label);
    });
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('strings keep NUL, emoji and Chinese text; a lone surrogate arrives as U+FFFD', () => {
  assert.equal(engine.normalizePath(' a\u0000b 😀中 '), 'a\u0000b 😀中');
  assert.deepEqual(JSON.parse(engine.analyze('a\uD800b')), {
    lines: 1,
    words: 3,
    chars: 5,
    fingerprint: JSON.parse(engine.analyze('a\uFFFDb')).fingerprint,
  });
  assert.equal(engine.pathBasename('x/\uDC00'), '\uFFFD');
});

// 70,000 lines on each side: n·m no longer fits 32 bits.
test('a large diff runs in the WebAssembly build and keeps both texts', () => {
  const [before, afterText] = generatedPair(70000, 20);
  const { summary, ops } = JSON.parse(engine.diff(before, afterText));
  const side = (skipped) =>
    ops
      .filter((op) => op.type !== skipped)
      .map((op) => op.text)
      .join('\n');
  assert.equal(side('add'), before);
  assert.equal(side('delete'), afterText);
  assert.equal(summary.added, ops.filter((op) => op.type === 'add').length);
});
