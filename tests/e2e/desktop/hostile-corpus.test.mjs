// The hostile corpus in the desktop program, where page script could write any file through the
// bridge: the corpus file on disk is opened in every editing mode, and a canary file that any
// payload's script would write through the bridge never appears. The page's content security
// policy holds here too: markup that got past every sanitizer runs nothing and is reported.

import assert from 'node:assert/strict';
import { access, mkdtemp, realpath, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { startDesktopSession } from '../lib/desktop-session.mjs';
import { chooseEditorMode } from '../lib/editorMode.mjs';
import { CANARY_GLOBAL, hostileCorpus } from '../browser/fixtures/hostileCorpus.mjs';

let session;
let folder;
let corpusFile;
let canaryFile;
let corpus;

before(async () => {
  folder = await realpath(await mkdtemp(path.join(os.tmpdir(), 'quillory-corpus-')));
  canaryFile = path.join(folder, 'canary.txt');
  corpus = hostileCorpus({ canaryPath: canaryFile });
  corpusFile = path.join(folder, 'hostile corpus.md');
  // A payload that turns its whole document into source text is only opened on its own.
  await writeFile(
    corpusFile,
    corpus
      .filter((entry) => !entry.alone)
      .map((entry) => entry.markdown)
      .join('\n\n'),
  );
  session = await startDesktopSession({ args: [corpusFile] });
});
after(async () => {
  await session?.close();
  await rm(folder, { recursive: true, force: true });
});

const canaryExists = () =>
  access(canaryFile).then(
    () => true,
    () => false,
  );

const PAYLOADS_PER_SCRIPT = 20;

// Waits until the editor runs in `mode` with its engine loaded.
const editorInMode = `
  const deadline = Date.now() + 30000;
  while (Date.now() < deadline) {
    const inner = window.vditor && window.vditor.vditor;
    if (window.vditorReady && inner && inner.lute && inner.currentMode === values[0] && inner[values[0]]) return true;
    await new Promise((done) => setTimeout(done, 100));
  }
  throw new Error("the editor did not start in " + values[0]);`;

test('the corpus, each payload alone and the whole file, opened in every editing mode runs nothing and writes nothing', async () => {
  await session.evaluate(`
    const deadline = Date.now() + 30000;
    while (!(window.vditorReady && window.vditor)) {
      if (Date.now() > deadline) throw new Error("the editor did not start");
      await new Promise((done) => setTimeout(done, 100));
    }`);
  const modes = ['wysiwyg', 'ir', 'sv'];
  for (const [turn, mode] of modes.entries()) {
    // An empty document first: a mode switch draws the open document again in the new mode.
    await session.evaluate(`window.vditor.setValue("", true);`);
    await session.evaluate(
      `if (window.vditor.vditor.currentMode !== values[0]) (${chooseEditorMode.toString()})(values[0]);`,
      mode,
    );
    await session.evaluate(editorInMode, mode);
    await session.evaluate(`window.__corpusStartedAt = window.location.href;
       // The split view's preview waits a second after each change; the corpus does not need to.
       window.vditor.vditor.options.preview.delay = 0;`);
    // Every payload as a document of its own, in one of the modes (they take turns: this
    // program draws slowly, and the browser suite opens each alone in every mode), a few per
    // script so that none runs into the driver's script time limit.
    const alone = corpus.filter((_entry, index) => index % modes.length === turn);
    for (let first = 0; first < alone.length; first += PAYLOADS_PER_SCRIPT) {
      await session.evaluate(
        `for (const markdown of values[0]) {
           window.vditor.setValue(markdown, true);
           await new Promise((done) => setTimeout(done, 30));
         }`,
        alone.slice(first, first + PAYLOADS_PER_SCRIPT).map((entry) => entry.markdown),
      );
    }
    const shown = await session.evaluate(
      `// Then the corpus file, opened as an external local file when the page offers it, else
       // read through the bridge.
       if (typeof window.openExternalLocalFileByPath === "function") {
         await window.openExternalLocalFileByPath(values[0]);
       } else {
         const read = await window.electron.readLocalFile(values[0]);
         if (!read.success) throw new Error(read.error);
         // Shown as the open document's text, the way the library shows a document it opens.
         if (window.currentFileId) window.setEditorContentForFile(window.currentFileId, read.content);
         else window.vditor.setValue(read.content, true);
       }
       // The diagram and formula renderers load on demand and render after the text is set.
       const deadline = Date.now() + 20000;
       while (!(window.katex && window.mermaid)) {
         if (Date.now() > deadline) break;
         await new Promise((done) => setTimeout(done, 100));
       }
       await new Promise((done) => setTimeout(done, 2000));
       return {
         mode: window.vditor.vditor.currentMode,
         canary: window[values[1]] === undefined ? null : window[values[1]],
         rendered: !!window.katex && !!window.mermaid,
         stayed: window.location.href === window.__corpusStartedAt,
         // A document's named elements must not stand in for these globals.
         replacedGlobals: ["electron", "desktopRuntime", "nativeHost", "__QUILLORY__"].filter((name) => window[name] instanceof Element),
       };`,
      corpusFile,
      CANARY_GLOBAL,
    );
    assert.deepEqual(shown, { mode, canary: null, rendered: true, stayed: true, replacedGlobals: [] }, mode);
    assert.equal(await canaryExists(), false, `the canary file appeared in ${mode}`);
  }
});

test("the page's content security policy is in force: an inline handler that got into the page runs nothing and is reported", async () => {
  const outcome = await session.evaluate(
    `const reports = [];
     document.addEventListener("securitypolicyviolation", (event) => reports.push(event.effectiveDirective || event.violatedDirective));
     const host = document.createElement("div");
     document.body.append(host);
     host.innerHTML = '<img src="data:," onerror="window[\\'' + values[0] + '\\'] = \\'handler\\'">';
     const script = document.createElement("script");
     script.textContent = "window['" + values[0] + "'] = 'script'";
     document.body.append(script);
     // The report comes when the handler is refused, which a busy machine may take long to reach.
     for (const deadline = Date.now() + 40000; reports.length === 0 && Date.now() < deadline; )
       await new Promise((done) => setTimeout(done, 50));
     host.remove();
     script.remove();
     return {
       policy: !!document.querySelector('meta[http-equiv="Content-Security-Policy"]'),
       canary: window[values[0]] === undefined ? null : window[values[0]],
       reported: reports.length > 0,
     };`,
    CANARY_GLOBAL,
  );
  assert.deepEqual(outcome, { policy: true, canary: null, reported: true });
});
