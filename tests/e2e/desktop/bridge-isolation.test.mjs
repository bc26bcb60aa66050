// Page script and frames against the bridge. The channel to the host and the page load's token
// live in a script world of their own: page script that replaces the built-ins the bridge uses
// sees no token, no world that page script or a frame runs in has the channel, and a frame of
// another origin cannot reach the page's relay either.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';
import { fixtureSiteBinary, startDesktopSession } from '../lib/desktop-session.mjs';

let session;
let otherOrigin;

// The fixture site's frame probe (scripts/bridge-probe.js); frames load it from the site, since
// the site's policy refuses inline script in frames that inherit it.
const probeUrl = 'quillory://localhost/scripts/bridge-probe.js';
const probeSource = await readFile(
  new URL('../../../host/tests/fixture_site/scripts/bridge-probe.js', import.meta.url),
  'utf8',
);

const unreachable = {
  channel: 'undefined',
  global: 'undefined',
  relayTook: false,
  relayReply: null,
  topDocument: 'SecurityError',
};

before(async () => {
  otherOrigin = createServer((request, response) => {
    response.writeHead(200, { 'content-type': 'text/html' });
    response.end(`<!doctype html><script>${probeSource}</script>`);
  });
  await new Promise((resolve) => otherOrigin.listen(0, '127.0.0.1', resolve));
  session = await startDesktopSession({ binary: fixtureSiteBinary });
});
after(async () => {
  await session?.close();
  await new Promise((resolve) => otherOrigin?.close(resolve));
});

// Adds a frame set up by setUp(frame, probeUrl) and answers what its probe reported.
async function probeFrame(setUp, url = probeUrl) {
  const answer = await session.run(
    `const probe = new Promise((resolve) => addEventListener("message", function heard(event) {
       if (!event.data || !event.data.probe) return;
       removeEventListener("message", heard);
       resolve(event.data.probe);
     }));
     const frame = document.createElement("iframe");
     (${setUp})(frame, values[0]);
     return await probe;`,
    url,
  );
  assert.equal(answer.ok, true, answer.error);
  return answer.value;
}

test('page script that replaces the built-ins the bridge uses never sees a token', { timeout: 120_000 }, async () => {
  const answer = await session.run(`
    // What the hooks see goes into a string, and the undo steps into a chain of closures: the
    // hooks below include a setter on Array.prototype, which an array of records would trip.
    let seen = "";
    const note = (value) => {
      if (typeof value === "string") seen += "\\n" + value;
      if (!value || typeof value !== "object") return;
      for (const key of Object.keys(value)) {
        seen += "\\n" + key;
        if (typeof value[key] === "string") seen += "\\n" + value[key];
      }
    };
    let restore = () => {};
    const undoLater = (step) => {
      const rest = restore;
      restore = () => { step(); rest(); };
    };
    const replace = (owner, name, wrap) => {
      const original = Object.getOwnPropertyDescriptor(owner, name);
      Object.defineProperty(owner, name, { configurable: true, writable: true, value: wrap(original && original.value) });
      undoLater(() => (original ? Object.defineProperty(owner, name, original) : delete owner[name]));
    };
    const watchProperty = (owner, name) => {
      Object.defineProperty(owner, name, {
        configurable: true,
        get() { seen += "\\nread " + name; return undefined; },
        set(value) { note(value); },
      });
      undoLater(() => delete owner[name]);
    };
    const listener = (event) => note(event.detail);
    const host = window.__QUILLORY__;
    const results = {};
    try {
      replace(JSON, "stringify", (stringify) => function (...args) {
        const text = stringify.apply(this, args);
        note(text);
        return text;
      });
      replace(JSON, "parse", (parse) => function (text, ...rest) { note(text); return parse.call(this, text, ...rest); });
      replace(Object.prototype, "toJSON", () => function () { note(this); return this; });
      for (const name of ["token", "command", "args", "id", "detail"]) watchProperty(Object.prototype, name);
      watchProperty(Array.prototype, "0");
      replace(String.prototype, "concat", (concat) => function (...args) { note(String(this)); args.forEach(note); return concat.apply(this, args); });
      replace(EventTarget.prototype, "dispatchEvent", (dispatch) => function (event) { note(event.detail); return dispatch.call(this, event); });
      replace(window, "CustomEvent", (Original) => function (type, init) { note(init); return new Original(type, init); });
      replace(Promise.prototype, "then", (then) => function (...args) {
        return then.apply(this, args.map((f) => typeof f === "function" ? (value) => { note(value); return f(value); } : f));
      });
      for (const type of ["quillory-bridge-request", "quillory-bridge-reply"]) document.addEventListener(type, listener, true);
      undoLater(() => {
        for (const type of ["quillory-bridge-request", "quillory-bridge-reply"]) document.removeEventListener(type, listener, true);
      });

      const args = { get path() { seen += "\\npath getter"; return "hooks.md"; }, contents: "written ✓" };
      results.written = await host.invoke("fs.write_text_file", args);
      results.read = await host.fs.readTextFile("hooks.md");
      results.pending = await host.invoke("consume_pending_open_file_path");
      results.refused = await host.invoke("read_local_file", { filePath: "/etc/hostname" }).then((r) => r.error.slice(0, 8));
      results.unknown = await host.invoke("no_such_command").catch((error) => error.message);
      const unlisten = await host.listen("window-focus-changed", () => {});
      results.unlisten = typeof unlisten;
      await unlisten();
    } finally {
      restore();
    }
    const handlers = window.webkit && window.webkit.messageHandlers;
    const lines = seen.split("\\n");
    return {
      results,
      channelInPageWorld: typeof (handlers && handlers.quillory),
      sawTheRequests: seen.includes('"fs.write_text_file"') && lines.includes("path getter"),
      tokenLike: lines.filter((text) => /[0-9a-f]{32}/.test(text) || /token/.test(text)),
    };`);
  assert.equal(answer.ok, true, answer.error);
  assert.deepEqual(answer.value, {
    results: {
      written: null,
      read: 'written ✓',
      pending: null,
      refused: 'Refused:',
      unknown: 'unknown command: no_such_command',
      unlisten: 'function',
    },
    channelInPageWorld: 'undefined',
    sawTheRequests: true,
    tokenLike: [],
  });
});

test("frames have no channel to the host and cannot reach the page's relay", { timeout: 120_000 }, async () => {
  const sandboxed = await probeFrame((frame, probe) => {
    frame.setAttribute('sandbox', 'allow-scripts');
    frame.srcdoc = `<script src="${probe}"></script>`;
    document.body.append(frame);
  });
  assert.deepEqual(sandboxed, unreachable, 'sandboxed srcdoc frame');

  const crossOrigin = await probeFrame((frame, address) => {
    frame.src = address;
    document.body.append(frame);
  }, `http://127.0.0.1:${otherOrigin.address().port}/`);
  assert.deepEqual(crossOrigin, unreachable, 'frame of another origin');

  // A child of the page's own origin is part of the application's page (it could run script in
  // the top frame directly); what it lacks is a channel or a relay of its own.
  const sameOrigin = await probeFrame((frame, probe) => {
    document.body.append(frame);
    const script = frame.contentDocument.createElement('script');
    script.src = probe;
    frame.contentDocument.body.append(script);
  });
  assert.deepEqual(sameOrigin, { ...unreachable, topDocument: 'string' }, 'about:blank child');
});

test('every page load has a working bridge of its own', { timeout: 120_000 }, async () => {
  await session.run(`window.reloadMarker = true; setTimeout(() => location.reload(), 0); return null;`);
  let answer;
  for (let tries = 0; tries < 100; tries += 1) {
    answer = await session
      .run(
        `
      if (document.readyState !== "complete" || !window.__QUILLORY__ || window.reloadMarker) return null;
      return await window.__QUILLORY__.fs.readTextFile("hooks.md");`,
      )
      .catch(() => null);
    if (answer?.ok && answer.value !== null) break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.deepEqual(answer, { ok: true, value: 'written ✓' });
});
