// The hostile corpus in the desktop program, where page script could write any file through the
// bridge: the corpus file on disk is opened in every editing mode, and a canary file that any
// payload's script would write through the bridge never appears.

import assert from "node:assert/strict";
import { access, mkdtemp, realpath, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { startDesktopSession } from "../lib/desktop-session.mjs";
import { CANARY_GLOBAL, hostileCorpus } from "../../../web/e2e/fixtures/hostileCorpus.mjs";

let session;
let folder;
let corpusFile;
let canaryFile;
let corpus;

before(async () => {
  folder = await realpath(await mkdtemp(path.join(os.tmpdir(), "quillory-corpus-")));
  canaryFile = path.join(folder, "canary.txt");
  corpus = hostileCorpus({ canaryPath: canaryFile });
  corpusFile = path.join(folder, "hostile corpus.md");
  await writeFile(corpusFile, corpus.map((entry) => entry.markdown).join("\n\n"));
  session = await startDesktopSession({ args: [corpusFile] });
});
after(async () => {
  await session?.close();
  await rm(folder, { recursive: true, force: true });
});

async function inPage(body, ...values) {
  const answer = await session.run(body, ...values);
  assert.equal(answer.ok, true, answer.error);
  return answer.value;
}

const canaryExists = () => access(canaryFile).then(() => true, () => false);

// Waits until the editor runs in `mode` with its engine loaded.
const editorInMode = `
  const deadline = Date.now() + 30000;
  while (Date.now() < deadline) {
    const inner = window.vditor && window.vditor.vditor;
    if (window.vditorReady && inner && inner.lute && inner.currentMode === values[0] && inner[values[0]]) return true;
    await new Promise((done) => setTimeout(done, 100));
  }
  throw new Error("the editor did not start in " + values[0]);`;

test("the corpus file opened in every editing mode runs nothing and writes nothing", async () => {
  await inPage(`
    const deadline = Date.now() + 30000;
    while (!(window.vditorReady && window.vditor)) {
      if (Date.now() > deadline) throw new Error("the editor did not start");
      await new Promise((done) => setTimeout(done, 100));
    }`);
  for (const mode of ["wysiwyg", "ir", "sv"]) {
    await inPage(`if (window.vditor.vditor.currentMode !== values[0]) window.quilloryTestHooks.switchEditorMode(values[0]);`, mode);
    await inPage(editorInMode, mode);
    const shown = await inPage(
      `// Opened as an external local file when the page offers it, else read through the bridge.
       const startedAt = window.location.href;
       // The split view's preview waits a second after each change; the corpus does not need to.
       window.vditor.vditor.options.preview.delay = 0;
       if (typeof window.openExternalLocalFileByPath === "function") {
         await window.openExternalLocalFileByPath(values[0]);
       } else {
         const read = await window.electron.readLocalFile(values[0]);
         if (!read.success) throw new Error(read.error);
         const id = "corpus-" + values[3];
         const { dispatch, openFile } = window.quilloryTestHooks;
         dispatch({ type: "remove", ids: [id] });
         dispatch({ type: "add", entries: [{ id, name: id, type: "file", content: read.content, lastModified: Date.now(), isSynced: false }] });
         await openFile(id);
       }
       for (const markdown of values[1]) {
         window.vditor.setValue(markdown, true);
         await new Promise((done) => setTimeout(done, 30));
       }
       const all = (await window.electron.readLocalFile(values[0])).content;
       window.vditor.setValue(all, true);
       // The diagram and formula renderers load on demand and render after the text is set.
       const deadline = Date.now() + 20000;
       while (!(window.katex && window.mermaid)) {
         if (Date.now() > deadline) break;
         await new Promise((done) => setTimeout(done, 100));
       }
       await new Promise((done) => setTimeout(done, 2000));
       return {
         mode: window.vditor.vditor.currentMode,
         canary: window[values[2]] === undefined ? null : window[values[2]],
         rendered: !!window.katex && !!window.mermaid,
         stayed: window.location.href === startedAt,
       };`,
      corpusFile,
      corpus.map((entry) => entry.markdown),
      CANARY_GLOBAL,
      mode,
    );
    assert.deepEqual(shown, { mode, canary: null, rendered: true, stayed: true }, mode);
    assert.equal(await canaryExists(), false, `the canary file appeared in ${mode}`);
  }
});
