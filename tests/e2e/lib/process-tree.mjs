// The processes started below a process (Linux /proc): the desktop program runs as a child of
// WebKitWebDriver and the engine's web and network processes as its children.

import { readFileSync } from 'node:fs';
import { readdir, readFile } from 'node:fs/promises';
import { setTimeout as delay } from 'node:timers/promises';

async function parentOf(pid) {
  try {
    const stat = await readFile(`/proc/${pid}/stat`, 'utf8');
    // The command name may hold spaces and parentheses; the fields after its last ")" do not.
    return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  } catch {
    return undefined;
  }
}

export async function descendantsOf(rootPid) {
  const parents = new Map();
  for (const entry of await readdir('/proc')) {
    if (/^\d+$/.test(entry)) parents.set(Number(entry), await parentOf(entry));
  }
  const found = [];
  let frontier = [rootPid];
  while (frontier.length > 0) {
    const next = [];
    for (const [pid, parent] of parents) if (frontier.includes(parent)) next.push(pid);
    found.push(...next);
    frontier = next;
  }
  return found;
}

// A process that ended but was not yet reaped by its parent (a zombie, state "Z") runs no more.
export function isRunning(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
  } catch {
    return false;
  }
}

// Waits for the processes to end, killing those still there after the grace period.
export async function awaitExit(pids, graceMs = 15_000) {
  const deadline = Date.now() + graceMs;
  while (Date.now() < deadline && pids.some(isRunning)) await delay(50);
  for (const pid of pids.filter(isRunning)) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // ended meanwhile
    }
  }
  while (pids.some(isRunning)) await delay(20);
}
