// The page as `make build` ships it in dist/ carries nothing meant for the suites: their entry
// is built beside it and kept out.

import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { test } from 'node:test';
import { distDir } from './harness.mjs';

const TEST_ONLY_NAMES = ['quilloryTestHooks', 'suiteHooks', 'suite-hooks'];

function filesBelow(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    return entry.isDirectory() ? filesBelow(path) : [path];
  });
}

test('no file of dist/ names a test hook or the suites entry', () => {
  const files = filesBelow(distDir);
  assert.ok(
    files.some((file) => file.endsWith('index.html')),
    `${distDir} holds no built page`,
  );
  const found = files.flatMap((file) => {
    const text = readFileSync(file, 'latin1');
    return TEST_ONLY_NAMES.filter((name) => text.includes(name) || file.includes(name)).map(
      (name) => `${relative(distDir, file)}: ${name}`,
    );
  });
  assert.deepEqual(found, []);
});
