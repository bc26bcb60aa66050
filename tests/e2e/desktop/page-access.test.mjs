// What page script may reach: the file-access plug-in inside the local data directory only, no
// opener, and no host at all from a framed page of another origin.
import assert from "node:assert/strict";
import { mkdir, readFile, symlink, writeFile } from "node:fs/promises";
import path from "node:path";
import { after, before, test } from "node:test";
import { fixtureSiteBinary, startDesktopSession } from "../lib/desktop-session.mjs";

let session;
let dataFolder;
let outsideFile;
before(async () => {
  session = await startDesktopSession({ binary: fixtureSiteBinary });
  dataFolder = path.join(session.home.data, "app.quillory.md");
  outsideFile = path.join(session.home.root, "outside.md");
  await writeFile(outsideFile, "outside");
  await mkdir(dataFolder, { recursive: true });
  await symlink(session.home.root, path.join(dataFolder, "escape"));
});
after(() => session?.close());

test("the file-access plug-in reads and writes inside the local data directory", async () => {
  const answer = await session.run(`
    const fs = window.__QUILLORY__.fs;
    await fs.writeTextFile("notes.md", "# Notes ✓");
    await fs.writeFile("bytes.bin", new Uint8Array([0, 1, 254, 255]));
    return [await fs.readTextFile(values[0] + "/notes.md"), Array.from(await fs.readFile("bytes.bin")),
            await fs.exists("notes.md"), (await fs.readDir(".")).map((entry) => entry.name).includes("notes.md")];`,
    dataFolder);
  assert.deepEqual(answer, { ok: true, value: ["# Notes ✓", [0, 1, 254, 255], true, true] });
  assert.equal(await readFile(path.join(dataFolder, "notes.md"), "utf8"), "# Notes ✓");
});

test("the file-access plug-in refuses paths outside, through .. or a symbolic link", async () => {
  for (const [call, target] of [
    ["readTextFile", outsideFile],
    ["readTextFile", "../../outside.md"],
    ["readTextFile", "escape/outside.md"],
    ["writeTextFile", "escape/outside.md"],
    ["remove", outsideFile],
  ]) {
    const answer = await session.run(`return await window.__QUILLORY__.fs[values[0]](values[1], "changed");`, call, target);
    assert.equal(answer.ok, false, `${call} ${target}`);
    assert.match(answer.error, /^Refused: .* is outside the local data directory$/);
  }
  assert.equal(await readFile(outsideFile, "utf8"), "outside");
});

test("the opener plug-in is refused to page script", async () => {
  const answer = await session.run(`return await window.__QUILLORY__.opener.openUrl("https://example.org");`);
  assert.equal(answer.ok, false);
  assert.match(answer.error, /^Not allowed/);
});

test("a framed page of another origin gets no host interface and cannot post commands", async () => {
  const answer = await session.run(`
    const frame = document.createElement("iframe");
    frame.setAttribute("sandbox", "allow-scripts");
    frame.srcdoc = \`<script>
      const channel = window.webkit && window.webkit.messageHandlers.quillory;
      const report = (outcome) => parent.postMessage({ global: typeof window.__QUILLORY__, outcome }, "*");
      channel.postMessage(JSON.stringify({ command: "read_local_file", args: { filePath: "/etc/hostname" } }))
        .then(report, (error) => report("error: " + error));
    <\\/script>\`;
    const message = new Promise((resolve) => addEventListener("message", (event) => resolve(event.data), { once: true }));
    document.body.append(frame);
    return await message;`);
  assert.deepEqual(answer.value, {
    global: "undefined",
    outcome: JSON.stringify({ ok: false, error: "Refused: the message does not come from the application's page" }),
  });
});
