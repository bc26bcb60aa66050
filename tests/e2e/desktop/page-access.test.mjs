// What page script may reach: the file-access plug-in inside the local data directory and what the
// user chose only, and no opener. Frames and the channel to the host: bridge-isolation.test.mjs.
import assert from 'node:assert/strict';
import { mkdir, readFile, symlink, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fixtureSiteBinary, startDesktopSession } from '../lib/desktop-session.mjs';

let session;
let dataFolder;
let outsideFile;
before(async () => {
  session = await startDesktopSession({ binary: fixtureSiteBinary });
  dataFolder = path.join(session.home.data, 'app.quillory.md');
  outsideFile = path.join(session.home.root, 'outside.md');
  await writeFile(outsideFile, 'outside');
  await mkdir(dataFolder, { recursive: true });
  await symlink(session.home.root, path.join(dataFolder, 'escape'));
});
after(() => session?.close());

test('the file-access plug-in reads and writes inside the local data directory', async () => {
  const answer = await session.run(
    `
    const fs = window.__QUILLORY__.fs;
    await fs.writeTextFile("notes.md", "# Notes ✓");
    await fs.writeFile("bytes.bin", new Uint8Array([0, 1, 254, 255]));
    return [await fs.readTextFile(values[0] + "/notes.md"), Array.from(await fs.readFile("bytes.bin")),
            await fs.exists("notes.md"), (await fs.readDir(".")).map((entry) => entry.name).includes("notes.md")];`,
    dataFolder,
  );
  assert.deepEqual(answer, { ok: true, value: ['# Notes ✓', [0, 1, 254, 255], true, true] });
  assert.equal(await readFile(path.join(dataFolder, 'notes.md'), 'utf8'), '# Notes ✓');
});

test('the file-access plug-in refuses paths outside, through .. or a symbolic link', async () => {
  for (const [call, target] of [
    ['readTextFile', outsideFile],
    ['readTextFile', '../../outside.md'],
    ['readTextFile', 'escape/outside.md'],
    ['writeTextFile', 'escape/outside.md'],
    ['remove', outsideFile],
  ]) {
    const answer = await session.run(
      `return await window.__QUILLORY__.fs[values[0]](values[1], "changed");`,
      call,
      target,
    );
    assert.equal(answer.ok, false, `${call} ${target}`);
    assert.match(answer.error, /^Refused: .* was not chosen by the user$/);
  }
  assert.equal(await readFile(outsideFile, 'utf8'), 'outside');
});

test('the opener plug-in is refused to page script', async () => {
  const answer = await session.run(`return await window.__QUILLORY__.opener.openUrl("https://example.org");`);
  assert.equal(answer.ok, false);
  assert.match(answer.error, /^Not allowed/);
});
