// The web UI inside the desktop program's real window: the page starts, the host bridge is
// there, the text engine loads from the packed asset table, and a file written through the
// bridge reads back the same.

import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { createTemporaryHome, grantPaths, startDesktopSession } from '../lib/desktop-session.mjs';

let session;
let folder;
before(async () => {
  folder = await mkdtemp(path.join(os.tmpdir(), 'quillory-web-desktop-'));
  const home = await createTemporaryHome();
  await grantPaths(home, [folder]);
  session = await startDesktopSession({ home });
});
after(async () => {
  await session?.close({ keepHome: false });
  await rm(folder, { recursive: true, force: true });
});

test('the page starts with the host bridge and the text engine', async () => {
  const state = await session.evaluate(`
    await window.ensureWasmTextEngineReady();
    return {
      lang: document.documentElement.lang,
      title: document.title,
      electron: window.electron && window.electron.isElectron === true,
      runtime: window.desktopRuntime,
      native: window.nativeFileOps.isNativeHostRuntime,
      normalized: window.wasmTextEngineGateway.normalizePath(" /notes/a.md "),
      regions: ["topNoticeBanner", "fileListSidebar", "vditor", "mobileActionSheet", "cookieConsentBanner"]
        .filter((id) => !document.getElementById(id)),
    };`);
  assert.deepEqual(state, {
    lang: 'zh-CN',
    title: 'Quillory',
    electron: true,
    runtime: { type: 'quillory-desktop' },
    native: true,
    normalized: 'notes/a',
    regions: [],
  });
});

test('a file written through the bridge reads back the same', async () => {
  const file = path.join(folder, 'round trip 中文.md');
  const text = '# 标题\n\nemoji 😀 and <b>markup</b>\n';
  const answers = await session.evaluate(
    `const written = await window.electron.writeLocalFile(values[0], values[1]);
     const read = await window.electron.readLocalFile(values[0]);
     const viaAddress = await window.electron.readLocalFile("file://" + values[0]);
     return { written, read, viaAddress: viaAddress.content };`,
    file,
    text,
  );
  assert.deepEqual(answers.written, { success: true, path: file, error: null });
  assert.equal(answers.read.success, true);
  assert.equal(answers.read.content, text);
  assert.equal(answers.read.name, 'round trip 中文.md');
  assert.equal(answers.viaAddress, text);
  assert.equal(await readFile(file, 'utf8'), text);
});
