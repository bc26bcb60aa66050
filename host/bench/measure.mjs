// Start-up time and memory of the desktop program beside a minimal WebKitGTK program (a window,
// a web view and a small page; bench/minimal_webkit.c), in the same run and the same way: each
// is started by WebKitWebDriver, the time runs from the process's start to the page's load
// event, and memory (resident and proportional set size) is summed over the program and the
// engine's web and network processes 5 s after the load event. The program opens a 1 MB
// Markdown document named on its command line, as a user's file would be.
//
// Usage: host/bench/run [RUNS]   (default 5 runs of each, interleaved)

import { readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as delay } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { desktopBinary, startDesktopSession } from '../../tests/e2e/lib/desktop-session.mjs';

const repositoryRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const minimalBinary = path.join(repositoryRoot, 'build/host/bench/quillory-bench-minimal-webkit');
const runs = Number(process.argv[2] ?? 5);
const settleMs = 5000;
const clockTicksPerSecond = 100; // USER_HZ on Linux

async function bootTimeMs() {
  const stat = await readFile('/proc/stat', 'utf8');
  return Number(/^btime (\d+)$/m.exec(stat)[1]) * 1000;
}

async function processStartMs(pid) {
  const stat = await readFile(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (await bootTimeMs()) + (Number(fields[19]) * 1000) / clockTicksPerSecond;
}

async function memoryKiB(pid) {
  try {
    const rollup = await readFile(`/proc/${pid}/smaps_rollup`, 'utf8');
    const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB$`, 'm').exec(rollup)[1]);
    return { rss: field('Rss'), pss: field('Pss') };
  } catch {
    return { rss: 0, pss: 0 };
  }
}

async function measureOnce(binary, args) {
  const session = await startDesktopSession({ binary, args, hostInterface: false });
  try {
    const [program] = await session.processes();
    const started = await processStartMs(program);
    const loaded = await session.driver.executeScript(
      'return performance.timing.loadEventEnd || performance.timing.loadEventStart;',
    );
    await delay(settleMs);
    const processes = [program, ...(await session.processes()).filter((pid) => pid !== program)];
    const memory = await Promise.all(processes.map(memoryKiB));
    const sum = (key) => memory.reduce((total, entry) => total + entry[key], 0) / 1024;
    return { loadMs: loaded - started, rssMiB: sum('rss'), pssMiB: sum('pss') };
  } finally {
    await session.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function main() {
  const document = path.join(os.tmpdir(), `quillory-bench-${process.pid}.md`);
  const paragraph =
    'Quillory benchmark paragraph with **bold**, _emphasis_, `code` and a [link](https://example.org).\n\n';
  await writeFile(document, '# Benchmark document\n\n' + paragraph.repeat(Math.ceil((1 << 20) / paragraph.length)));

  const programs = [
    { name: 'minimal WebKitGTK program', binary: minimalBinary, args: [] },
    { name: 'quillory + 1 MB document', binary: desktopBinary, args: [document] },
  ];
  const results = new Map(programs.map((program) => [program.name, []]));
  try {
    for (let run = 0; run < runs; run++) {
      for (const program of programs) {
        results.get(program.name).push(await measureOnce(program.binary, program.args));
      }
    }
  } finally {
    await rm(document, { force: true });
  }

  const rows = programs.map(({ name }) => {
    const samples = results.get(name);
    return {
      name,
      load: median(samples.map((s) => s.loadMs)),
      rss: median(samples.map((s) => s.rssMiB)),
      pss: median(samples.map((s) => s.pssMiB)),
    };
  });
  const [reference, program] = rows;
  console.log(`desktop program start-up and memory, median of ${runs} runs each (Xvfb, WebDriver-started)`);
  console.log('| program | load event (ms) | RSS total (MiB) | PSS total (MiB) |');
  console.log('|---|---:|---:|---:|');
  for (const row of rows) {
    console.log(`| ${row.name} | ${row.load.toFixed(0)} | ${row.rss.toFixed(0)} | ${row.pss.toFixed(0)} |`);
  }
  const ratio = (a, b) => `${((a / b) * 100).toFixed(0)}%`;
  console.log(
    `| quillory / minimal | ${ratio(program.load, reference.load)} | ${ratio(program.rss, reference.rss)} | ${ratio(program.pss, reference.pss)} |`,
  );
}

await main();
