// Prints the diff table: the engine natively (from Google Benchmark's JSON) and as WebAssembly in
// Node, beside the npm package `diff` (diffLines) as the peer and GNU diff as the floor, all on
// the same document pairs in the same run.
//
//   node diff_table.mjs WORK_DIR WASM_DIR
//
// WORK_DIR holds <lines>.before/.after and native.json; WASM_DIR text_engine.js and .wasm.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { pathToFileURL } from 'node:url';
import { diffLines } from 'diff';

const [workDir, wasmDir] = process.argv.slice(2);
const SIZES = [2000, 10000, 50000];

function bestOf(runs, run) {
  let best = Infinity;
  for (let k = 0; k < runs; k++) {
    const start = performance.now();
    run();
    best = Math.min(best, performance.now() - start);
  }
  return best;
}

const native = new Map(
  JSON.parse(readFileSync(join(workDir, 'native.json'), 'utf8')).benchmarks.map((b) => [b.name, b]),
);
const factory = (await import(pathToFileURL(join(wasmDir, 'text_engine.js')).href)).default;
const wasmBinary = readFileSync(join(wasmDir, 'text_engine.wasm'));

const rows = [];
for (const lines of SIZES) {
  const beforePath = join(workDir, `${lines}.before`);
  const afterPath = join(workDir, `${lines}.after`);
  const before = readFileSync(beforePath, 'utf8');
  const after = readFileSync(afterPath, 'utf8');
  const runs = lines >= 50000 ? 3 : 7;

  // A fresh module per size, so its memory size afterwards is this diff's high-water mark.
  const module = await factory({ wasmBinary });
  const engine = new module.WasmTextEngine();
  const { summary } = JSON.parse(engine.diff(before, after));
  const wasmMs = bestOf(runs, () => engine.diff(before, after));
  const wasmMemoryMB = module.HEAPU8.length / 2 ** 20;
  // What moving the strings alone costs: the texts in (compareVersions barely works on them) and
  // an answer-sized string in and out (normalizePath hands it back).
  const answer = engine.diff(before, after);
  const crossingMs =
    bestOf(runs, () => engine.compareVersions(before, after)) + bestOf(runs, () => engine.normalizePath(answer));
  engine.delete();

  let peerChanged = 0;
  const peerMs = bestOf(lines >= 50000 ? 1 : 3, () => {
    peerChanged = diffLines(before, after)
      .filter((part) => part.added || part.removed)
      .reduce((sum, part) => sum + part.count, 0);
  });
  const gnuMs = bestOf(runs, () => spawnSync('diff', [beforePath, afterPath], { stdio: 'ignore' }));

  const nativeRun = native.get(`BM_Diff/${lines}`);
  const tableRun = [...native.values()].find((b) => b.name.startsWith(`BM_DiffIntegerTable/${lines}/`));
  rows.push({
    lines,
    changed: `+${summary.added} -${summary.deleted}`,
    nativeMs: nativeRun.real_time,
    nativeMB: nativeRun.peak_MB,
    tableMs: tableRun?.real_time,
    tableMB: tableRun?.peak_MB,
    tableNeedGB: (before.split('\n').length * after.split('\n').length * 4) / 2 ** 30,
    wasmMs,
    wasmMemoryMB,
    crossingMs,
    peerMs,
    gnuMs,
    sameSize: peerChanged === summary.added + summary.deleted,
  });
}

const ms = (value) => `${value < 10 ? value.toFixed(2) : value.toFixed(0)} ms`;
const mb = (value) => (value === undefined ? '' : ` (${value.toFixed(1)} MB)`);
const ratio = (a, b) => `${(a / b).toFixed(1)}×`;

console.log('\nLine diff, pairs with about 5% of lines changed, inserted or deleted (best of several runs)\n');
console.log(
  '| lines | ops | engine native (peak heap) | integer table native (peak heap) | engine WebAssembly in Node (module memory) | of which strings across (at most) | npm diff diffLines | GNU diff | diffLines ÷ WebAssembly | native ÷ GNU diff |',
);
console.log('|---|---|---|---|---|---|---|---|---|---|');
for (const r of rows) {
  const table =
    r.tableMs === undefined ? `not run (needs ${r.tableNeedGB.toFixed(1)} GB)` : `${ms(r.tableMs)}${mb(r.tableMB)}`;
  console.log(
    `| ${r.lines} | ${r.changed} | ${ms(r.nativeMs)}${mb(r.nativeMB)} | ${table} | ` +
      `${ms(r.wasmMs)}${mb(r.wasmMemoryMB)} | ${ms(r.crossingMs)} | ${ms(r.peerMs)} | ${ms(r.gnuMs)} | ` +
      `${ratio(r.peerMs, r.wasmMs)} faster | ${ratio(r.nativeMs, r.gnuMs)} |`,
  );
}
for (const r of rows.filter((row) => !row.sameSize)) {
  console.log(`note: diffLines changed a different number of lines on the ${r.lines}-line pair`);
}
console.log(
  '\nGNU diff times include starting the process; the integer table is the literal (n+1)×(m+1) walk the engine ' +
    'reproduces; "strings across" bounds the part of the WebAssembly time spent moving the texts in and the ' +
    'JSON answer out (UTF-8 coding in Node).',
);
