// A file named on the command line reaches the page exactly once, whichever way it asks.
import assert from 'node:assert/strict';
import { mkdir, realpath, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { createTemporaryHome, fixtureSiteBinary, startDesktopSession } from '../lib/desktop-session.mjs';

let session;
let opened;
before(async () => {
  const home = await createTemporaryHome();
  const folder = path.join(home.root, 'docs');
  await mkdir(folder);
  // A name that would break out of a script if it were pasted into one unescaped.
  opened = path.join(folder, `a"b'<\\script>${'\u2028'} ✓.md`);
  await writeFile(opened, 'first');
  await writeFile(path.join(folder, 'second.md'), 'second');
  session = await startDesktopSession({
    binary: fixtureSiteBinary,
    home,
    args: ['--flag', folder, opened, path.join(folder, 'second.md')],
  });
});
after(() => session?.close({ keepHome: false }));

test('the first existing file is handed over once, through the event or the consume call', async () => {
  const answer = await session.run(`
    const host = window.__QUILLORY__;
    const received = [];
    const unlisten = await host.listen("open-local-file-request", (event) => received.push(["event", event.payload]));
    received.push(["consume", await host.invoke("consume_pending_open_file_path")]);
    received.push(["again", await host.invoke("consume_pending_open_file_path")]);
    await unlisten();
    return received;`);
  assert.deepEqual(answer.value, [
    ['consume', await realpath(opened)],
    ['again', null],
  ]);
});

test('the file it names can be read through the host', async () => {
  const answer = await session.run(
    "return (await window.__QUILLORY__.invoke('read_local_file', { filePath: values[0] })).content;",
    await realpath(opened),
  );
  assert.deepEqual(answer, { ok: true, value: 'first' });
});
