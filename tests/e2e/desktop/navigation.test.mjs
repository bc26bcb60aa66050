// The window shows the application and nothing else. A document that gets markup or script into
// the page cannot send the window to another site (a fake sign-in page in a window without an
// address bar): no such navigation even reaches the other site, pop-ups never open a window, and
// the web and mail links the user clicks go to the desktop's own programs.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, describe, test } from 'node:test';
import { setTimeout as delay } from 'node:timers/promises';
import {
  createTemporaryHome,
  fixtureSiteBinary,
  installTestBrowser,
  startDesktopSession,
} from '../lib/desktop-session.mjs';

const startPage = 'quillory://localhost/index.html';
let session;
let openedUrls;
// Another site on a loopback address of its own, and one on the address the fixture site's
// policy admits into frames; each records the paths asked of it.
let outside;
let framed;

async function recordingServer(host) {
  const paths = [];
  const server = createServer((request, response) => {
    paths.push(request.url);
    response.writeHead(200, { 'content-type': 'text/html' });
    response.end('<!doctype html><title>Sign in</title><form><input name="password"></form>');
  });
  await new Promise((resolve) => server.listen(0, host, resolve));
  return { server, paths, base: `http://${host}:${server.address().port}` };
}

before(async () => {
  outside = await recordingServer('127.0.0.2');
  framed = await recordingServer('127.0.0.1');
  const home = await createTemporaryHome();
  openedUrls = await installTestBrowser(home);
  session = await startDesktopSession({ binary: fixtureSiteBinary, home });
});
after(async () => {
  await session?.close({ keepHome: false });
  for (const site of [outside, framed]) await new Promise((resolve) => site?.server.close(resolve));
});

// The window still shows the application, with a working bridge.
async function assertStillTheApplication() {
  assert.equal(await session.driver.getCurrentUrl(), startPage);
  assert.equal((await session.driver.getAllWindowHandles()).length, 1);
  assert.equal(await session.evaluate('return await window.__QUILLORY__.fs.exists("nothing-here.md");'), false);
}

// Waits until the window has loaded the application again and the condition holds in it.
async function waitForTheApplication(condition) {
  for (;;) {
    const answer = await session
      .run(`return document.readyState === "complete" && !!window.__QUILLORY__ && (() => { ${condition} })();`)
      .catch(() => null);
    if (answer?.ok && answer.value === true) return;
    await delay(100);
  }
}

async function waitForOpenedUrls(count) {
  let opened = await openedUrls();
  while (opened.length < count) {
    await delay(100);
    opened = await openedUrls();
  }
  return opened;
}

describe('navigations page content starts', () => {
  test('a meta refresh, script, a form or a scripted click never reach another site', async () => {
    const attempts = [
      [
        'meta refresh',
        '/signin',
        `const meta = document.createElement("meta");
         meta.httpEquiv = "refresh";
         meta.content = "0;url=" + values[0];
         document.head.append(meta);`,
      ],
      ['location.href', '/by-script', 'setTimeout(() => { location.href = values[0]; }, 0);'],
      ['location.replace', '/replaced', 'setTimeout(() => location.replace(values[0]), 0);'],
      [
        'form',
        '/form',
        `const form = document.createElement("form");
         form.method = "post";
         form.action = values[0];
         document.body.append(form);
         setTimeout(() => form.submit(), 0);`,
      ],
      [
        'scripted click',
        '/clicked-by-script',
        `const link = document.createElement("a");
         link.href = values[0];
         document.body.append(link);
         setTimeout(() => link.click(), 0);`,
      ],
    ];
    for (const [name, path, script] of attempts) {
      await session.evaluate(script, outside.base + path);
      await session.waitForErrorOutput(`Refused to go to ${outside.base}${path}:`);
      await assertStillTheApplication();
      assert.deepEqual(outside.paths, [], name);
    }
  });

  test('blob: pages never replace the application, and an empty page gives way to it at once', async () => {
    const blob = await session.evaluate(
      `const address = URL.createObjectURL(new Blob(["<p>not the application"], { type: "text/html" }));
       setTimeout(() => { location.href = address; }, 0);
       return address;`,
    );
    await session.waitForErrorOutput(`Refused to go to ${blob}:`);
    await assertStillTheApplication();

    // Frames may be empty, so the window cannot tell an empty page of its own in advance.
    await session.evaluate(
      'window.beforeTheEmptyPage = true; setTimeout(() => { location.href = "about:blank"; }, 0);',
    );
    await session.waitForErrorOutput('Refused to show about:blank:');
    await waitForTheApplication(`return !window.beforeTheEmptyPage;`);
    await assertStillTheApplication();
  });

  test("an address the page's frames may load is stopped when it would become the window's page", async () => {
    await session.evaluate('setTimeout(() => { location.href = values[0]; }, 0);', `${framed.base}/as-page`);
    await session.waitForErrorOutput(`Refused to show ${framed.base}/as-page:`);
    await assertStillTheApplication();

    // As a frame it loads.
    const frameTitle = await session.evaluate(
      `const frame = document.createElement("iframe");
       const loaded = new Promise((resolve) => frame.addEventListener("load", resolve, { once: true }));
       frame.src = values[0];
       document.body.append(frame);
       await loaded;
       frame.remove();
       return "loaded";`,
      `${framed.base}/as-frame`,
    );
    assert.equal(frameTitle, 'loaded');
    assert.deepEqual(framed.paths, ['/as-page', '/as-frame']);
    assert.deepEqual(outside.paths, []);
  });
});

describe('pop-ups and links the user clicks', () => {
  // Places a link, or a button that opens a pop-up, and clicks it as the user would, through the
  // window's input.
  async function userClicks({ link, target, popUp }) {
    await session.evaluate(
      `const [link, target, popUp] = values;
       const element = document.createElement(link ? "a" : "button");
       element.textContent = "click";
       if (link) element.href = link;
       if (target) element.target = target;
       if (popUp) element.addEventListener("click", () => window.open(popUp, "_blank"));
       const holder = document.createElement("div");
       holder.id = "click-target";
       holder.style = "position: fixed; left: 0; top: 0; z-index: 10; background: white";
       holder.append(element);
       document.body.append(holder);`,
      link ?? null,
      target ?? null,
      popUp ?? null,
    );
    const element = await session.driver.findElement({ css: '#click-target > *' });
    await session.driver.actions().move({ origin: element }).click().perform();
    await session.evaluate('document.getElementById("click-target").remove();');
  }

  test('window.open from script opens nothing', async () => {
    const opened = await session.evaluate('return window.open(values[0], "_blank") === null;', `${outside.base}/popup`);
    assert.equal(opened, true);
    await assertStillTheApplication();
  });

  test("web and mail links the user clicks open in the desktop's programs, never in the window", async () => {
    const clicked = [
      { link: `${outside.base}/link` },
      { link: `${outside.base}/new-window`, target: '_blank' },
      { popUp: `${outside.base}/opened-on-click` },
      { link: 'mailto:someone@example.org?subject=Notes' },
    ];
    for (const click of clicked) await userClicks(click);
    assert.deepEqual(await waitForOpenedUrls(clicked.length), [
      `${outside.base}/link`,
      `${outside.base}/new-window`,
      `${outside.base}/opened-on-click`,
      'mailto:someone@example.org?subject=Notes',
    ]);
    await assertStillTheApplication();
    assert.deepEqual(outside.paths, []);
  });

  test('mail links that would attach files are refused, from the bridge and from a click', async () => {
    const before = (await openedUrls()).length;
    for (const url of [
      'mailto:a@example.org?attach=/etc/passwd',
      'mailto:a@example.org?subject=x&%41ttachment=~/.ssh/id_rsa',
    ]) {
      const answer = await session.run(
        'return await window.__QUILLORY__.invoke("open_external_url", { url: values[0] });',
        url,
      );
      assert.deepEqual(answer, { ok: false, error: `Refused to open ${url}: a mail link may not attach files` });
    }
    const clickedAttach = 'mailto:b@example.org?attach=/etc/passwd';
    await userClicks({ link: clickedAttach });
    await session.waitForErrorOutput(`Refused to go to ${clickedAttach}:`);
    // A plain mail link afterwards is the only one that reaches the mail client.
    await session.evaluate(
      'return await window.__QUILLORY__.invoke("open_external_url", { url: values[0] });',
      'mailto:c@example.org',
    );
    assert.deepEqual((await waitForOpenedUrls(before + 1)).slice(before), ['mailto:c@example.org']);
    await assertStillTheApplication();
  });
});
