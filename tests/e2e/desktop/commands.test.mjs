// Every host command from page script, on real files, with the records exactly as the page
// receives them (JSON text, so that key order counts too).
import assert from 'node:assert/strict';
import { mkdir, readFile, readdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { setTimeout as delay } from 'node:timers/promises';
import {
  createTemporaryHome,
  fixtureSiteBinary,
  grantPaths,
  installTestBrowser,
  runX11Input,
  startDesktopSession,
} from '../lib/desktop-session.mjs';

const appId = 'app.quillory.md';
let session;
let files; // a folder outside the program's own folders, chosen by the user in an earlier run
let unchosen; // one the user never chose
let openedUrls; // the URLs handed to the desktop's browser

// Answers the command's result as the JSON text the page received, or "rejected: <message>".
async function invoke(command, args) {
  const answer = await session.run(
    'return JSON.stringify(await window.__QUILLORY__.invoke(values[0], values[1]));',
    command,
    args,
  );
  return answer.ok ? answer.value : `rejected: ${answer.error}`;
}

before(async () => {
  const home = await createTemporaryHome();
  files = path.join(home.root, 'files');
  unchosen = path.join(home.root, 'unchosen');
  await mkdir(files);
  await mkdir(unchosen);
  await grantPaths(home, [files]);
  openedUrls = await installTestBrowser(home);
  session = await startDesktopSession({ binary: fixtureSiteBinary, home });
});
after(() => session?.close({ keepHome: false }));

const record = (entries) => JSON.stringify(Object.fromEntries(entries));
const readFailure = (error) =>
  record([
    ['success', false],
    ['path', null],
    ['name', null],
    ['content', null],
    ['error', error],
    ['localFileMode', null],
  ]);

describe('file commands answer records', () => {
  test('read_local_file reads a file named by path or file:// URL', async () => {
    const file = path.join(files, 'report.md');
    await writeFile(file, '# Report\n中文 ✓\n');
    const expected = record([
      ['success', true],
      ['path', file],
      ['name', 'report.md'],
      ['content', '# Report\n中文 ✓\n'],
      ['error', null],
      ['localFileMode', 'quillory-desktop'],
    ]);
    assert.equal(await invoke('read_local_file', { filePath: file }), expected);
    assert.equal(await invoke('read_local_file', { filePath: `file://${file}` }), expected);
    assert.equal(await invoke('read_local_file', { filePath: '   ' }), readFailure('Empty path'));
    assert.equal(
      await invoke('read_local_file', { filePath: path.join(files, 'missing.md') }),
      readFailure('File not found'),
    );
    assert.equal(await invoke('read_local_file', { filePath: files }), readFailure('Is a directory'));
  });

  test('write_local_file replaces the file, and reports a missing folder', async () => {
    const file = path.join(files, 'written.md');
    await writeFile(file, 'old text that is longer than the new one');
    assert.equal(
      await invoke('write_local_file', { filePath: file, content: 'new ✓' }),
      record([
        ['success', true],
        ['path', file],
        ['error', null],
      ]),
    );
    assert.equal(await readFile(file, 'utf8'), 'new ✓');
    assert.equal(
      await invoke('write_local_file', { filePath: path.join(files, 'no', 'a.md'), content: 'x' }),
      record([
        ['success', false],
        ['path', null],
        ['error', 'No such file or directory'],
      ]),
    );
  });

  test('write_local_file saves over a file whose name is as long as the file system allows', async () => {
    // A title of 84 Chinese characters: 252 bytes, 255 with ".md".
    const file = path.join(files, `${'文'.repeat(84)}.md`);
    assert.equal(Buffer.byteLength(path.basename(file)), 255);
    await writeFile(file, 'old');
    assert.equal(
      await invoke('write_local_file', { filePath: file, content: 'new ✓' }),
      record([
        ['success', true],
        ['path', file],
        ['error', null],
      ]),
    );
    assert.equal(await readFile(file, 'utf8'), 'new ✓');
    assert.equal((await readdir(files)).filter((name) => name.startsWith('.')).length, 0);
  });

  test('file commands refuse what the user did not choose, and leave it alone', async () => {
    const secret = path.join(unchosen, 'secret.md');
    await writeFile(secret, 'secret');
    const refused = `Refused: ${secret} was not chosen by the user`;
    assert.equal(await invoke('read_local_file', { filePath: secret }), readFailure(refused));
    assert.equal(
      await invoke('read_local_file', { filePath: path.join(files, '..', 'unchosen', 'secret.md') }),
      readFailure(`Refused: ${path.join(files, '..', 'unchosen', 'secret.md')} was not chosen by the user`),
    );
    assert.equal(
      await invoke('write_local_file', { filePath: secret, content: 'changed' }),
      record([
        ['success', false],
        ['path', null],
        ['error', refused],
      ]),
    );
    assert.equal(await readFile(secret, 'utf8'), 'secret');
    assert.match(JSON.parse(await invoke('read_local_file', { filePath: '/etc/hostname' })).error, /^Refused: /);
  });

  test('save_local_file and get_local_file_path use the local files folder', async () => {
    const folder = path.join(session.home.data, appId, 'local_files');
    assert.equal(await invoke('get_local_file_path', { name: '../../x.md' }), JSON.stringify(`file://${folder}/x.md`));
    assert.equal(
      await invoke('save_local_file', { name: '../../x.md', content: 'saved' }),
      JSON.stringify(`file://${folder}/x.md`),
    );
    assert.equal(await readFile(path.join(folder, 'x.md'), 'utf8'), 'saved');
    assert.equal(
      await invoke('save_local_file', { name: 'pixel.png', content: 'data:image/png;base64,iVBORw0KGgo=' }),
      JSON.stringify(`file://${folder}/pixel.png`),
    );
    assert.deepEqual(await readFile(path.join(folder, 'pixel.png')), Buffer.from('89504e470d0a1a0a', 'hex'));
    assert.equal(
      await invoke('save_local_file', { name: 'a.txt', content: 'data:text/plain' }),
      'rejected: invalid data url',
    );
  });
});

describe('dialogs', () => {
  // Choosing in the open dialog is covered by the core's tests; typing into its location bar is
  // not reliable without a window manager.
  test('open_local_file_dialog answers cancellation with every other key null', async () => {
    const cancelled = invoke('open_local_file_dialog', {});
    await runX11Input('dialog', 'Escape');
    assert.equal(
      await cancelled,
      record([
        ['canceled', true],
        ['success', null],
        ['path', null],
        ['name', null],
        ['content', null],
        ['error', null],
        ['localFileMode', null],
      ]),
    );
  });

  test('save_file_with_dialog writes to the chosen path, or rejects when cancelled', async () => {
    const cancelled = invoke('save_file_with_dialog', { name: 'a.md', content: 'x', title: null });
    await runX11Input('dialog', 'Escape');
    assert.equal(await cancelled, 'rejected: Save canceled');

    // Saved where the user never chose before: the choice in the dialog grants it.
    const target = path.join(unchosen, 'exported.md');
    const saved = invoke('save_file_with_dialog', { name: 'report.md', content: 'data:,aGk=', title: 'Export' });
    await runX11Input('dialog', 'ctrl+a', `text:${target}`, 'Return');
    assert.equal(await saved, JSON.stringify(target));
    assert.equal(await readFile(target, 'utf8'), 'hi');
    assert.equal(JSON.parse(await invoke('read_local_file', { filePath: target })).content, 'hi');
    assert.equal(JSON.parse(await invoke('write_local_file', { filePath: target, content: 'again' })).success, true);
    assert.deepEqual(await session.run('return await window.__QUILLORY__.fs.readTextFile(values[0]);', target), {
      ok: true,
      value: 'again',
    });
    assert.equal(
      JSON.parse(await invoke('read_local_file', { filePath: path.join(unchosen, 'other.md') })).success,
      false,
    );
    const grants = JSON.parse(await readFile(path.join(session.home.config, appId, 'file-grants.json'), 'utf8'));
    assert.deepEqual(grants.grantedPaths, [files, target]);
  });
});

describe('other commands', () => {
  test("open_external_url hands web links to the desktop's browser and refuses the rest", async () => {
    assert.equal(await invoke('open_external_url', { url: '  https://example.org/a?b=1  ' }), 'null');
    let opened = [];
    for (let waited = 0; opened.length === 0 && waited < 30_000; waited += 100) {
      opened = await openedUrls();
      if (opened.length === 0) await delay(100);
    }
    assert.deepEqual(opened, ['https://example.org/a?b=1']);
    assert.equal(await invoke('open_external_url', { url: '  ' }), 'rejected: url is required');
    assert.match(await invoke('open_external_url', { url: 'file:///etc/passwd' }), /^rejected: Refused to open/);
  });

  test('the Markdown association preference defaults to on and persists', async () => {
    const settings = path.join(session.home.config, appId, 'desktop-settings.json');
    assert.equal(await invoke('get_md_association_enabled'), 'true');
    assert.equal(await invoke('set_md_association_enabled', { enabled: false }), 'false');
    assert.equal(await readFile(settings, 'utf8'), '{\n  "mdFileAssociationEnabled": false\n}');
    assert.equal(await invoke('get_md_association_enabled', {}), 'false');
  });

  test('consume_pending_open_file_path answers null without a file on the command line', async () => {
    assert.equal(await invoke('consume_pending_open_file_path'), 'null');
  });

  test('set_android_system_ui does nothing on the desktop', async () => {
    assert.equal(await invoke('set_android_system_ui', { darkMode: true, statusBarColor: '#0f172a' }), 'null');
  });

  test('unknown commands and missing or mistyped arguments are rejected', async () => {
    assert.equal(await invoke('format_disk', {}), 'rejected: unknown command: format_disk');
    assert.equal(
      await invoke('read_local_file', {}),
      'rejected: invalid arguments for command read_local_file: filePath is required',
    );
    assert.equal(
      await invoke('set_md_association_enabled', { enabled: 'yes' }),
      'rejected: invalid arguments for command set_md_association_enabled: enabled must be a boolean',
    );
  });
});
