// Conversions for printing and export: Markdown to HTML with raw HTML made inert, HTML to a PDF
// kept like a guest upload, Markdown to a Word file laid out by the settings. The converters
// read nothing but the request and the service's own uploads (a listener on loopback must see no
// request, a canary file must not show up), and every limit ends in a clear answer with no
// converter process left behind.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, it } from 'node:test';

import { descendantsOf } from '../../../tests/e2e/lib/process-tree.mjs';
import { startService } from '../../../tests/e2e/lib/service.mjs';

const run = promisify(execFile);
const storedPdf = /^\/uploads\/[0-9a-f]{32}\.pdf$/;
const PIXEL = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';
const unlimited = ['--convert-guest-rate', '0', '--convert-user-rate', '0'];

// A loopback server that answers everything and records each request: converters must never
// call it.
async function startListener() {
  const requests = [];
  const server = http.createServer((request, response) => {
    requests.push(request.url);
    response.setHeader('Content-Type', 'text/css');
    response.end('body::before { content: "LEAKEDNETWORK"; }');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { requests, port: server.address().port, close: () => new Promise((resolve) => server.close(resolve)) };
}

async function tempFolder() {
  return mkdtemp(path.join(tmpdir(), 'quillory-convert-test-'));
}

async function convert(service, endpoint, body, { token } = {}) {
  const response = await fetch(`${service.api}${endpoint}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: JSON.stringify(body),
  });
  const bytes = Buffer.from(await response.arrayBuffer());
  const json = response.headers.get('content-type')?.startsWith('application/json') ? JSON.parse(bytes) : undefined;
  return { status: response.status, headers: response.headers, bytes, json };
}

async function uploadPicture(service) {
  const boundary = 'convertTestBoundary';
  const body = Buffer.concat([
    Buffer.from(
      `--${boundary}\r\nContent-Disposition: form-data; name="files[]"; filename="dot.png"\r\n` +
        'Content-Type: image/png\r\n\r\n',
    ),
    Buffer.from(PIXEL, 'base64'),
    Buffer.from(`\r\n--${boundary}--\r\n`),
  ]);
  const response = await fetch(`${service.api}/external/upload`, {
    method: 'POST',
    headers: { 'Content-Type': `multipart/form-data; boundary=${boundary}` },
    body,
  });
  const answer = await response.json();
  assert.equal(answer.success, true);
  return answer.urls[0];
}

// What a person reading the PDF would see, and how many pictures it holds.
async function readPdf(bytes, folder) {
  const file = path.join(folder, `read-${Date.now()}-${Math.random()}.pdf`);
  await writeFile(file, bytes);
  const { stdout: text } = await run('pdftotext', ['-layout', file, '-']);
  const { stdout: images } = await run('pdfimages', ['-list', file]);
  const { stdout: info } = await run('pdfinfo', [file]);
  return {
    text,
    // Transparency masks are listed as images of their own kind.
    images: images
      .trim()
      .split('\n')
      .slice(2)
      .filter((line) => line.trim().split(/\s+/)[2] === 'image').length,
    pages: Number(/Pages:\s+(\d+)/.exec(info)[1]),
  };
}

async function unzipEntry(bytes, folder, entry) {
  const file = path.join(folder, `read-${Date.now()}-${Math.random()}.docx`);
  await writeFile(file, bytes);
  const { stdout: listing } = await run('unzip', ['-Z1', file]);
  const { stdout: xml } = await run('unzip', ['-p', file, entry], { maxBuffer: 64 * 1024 * 1024 });
  return { entries: listing.trim().split('\n'), xml };
}

// The converters are reaped before each answer: nothing may run below the service afterwards.
async function assertNoConverterLeft(service) {
  assert.deepEqual(await descendantsOf(service.pid), []);
}

describe('conversions', () => {
  let service;
  let listener;
  let folder;
  before(async () => {
    service = await startService({ args: unlimited });
    listener = await startListener();
    folder = await tempFolder();
  });
  after(async () => {
    await service.stop();
    await listener.close();
    await rm(folder, { recursive: true, force: true });
  });

  it('converts Markdown with the GitHub extensions and makes raw HTML and script addresses inert', async () => {
    const markdown = [
      '# Title',
      '',
      '| name | value |',
      '|------|------:|',
      '| 中文 | 42 |',
      '',
      '~~gone~~ and https://example.org',
      '',
      '- [x] done',
      '',
      '<script>alert(1)</script>',
      '',
      'text <img src="x" onerror="alert(2)"> <iframe src="http://127.0.0.1/"></iframe>',
      '',
      '[click](javascript:alert(3)) ![pic](vbscript:alert(4))',
    ].join('\n');
    const answer = await convert(service, '/convert/markdown', { content: markdown });
    assert.equal(answer.status, 200);
    assert.equal(answer.json.code, 200);
    const html = answer.json.data;
    assert.match(html, /<table>\s*<thead>\s*<tr>\s*<th>name<\/th>\s*<th align="right">value<\/th>/);
    assert.match(html, /<td>中文<\/td>/);
    assert.match(html, /<del>gone<\/del>/);
    assert.match(html, /<a href="https:\/\/example.org">/);
    assert.match(html, /<input type="checkbox" checked="" disabled="" \/> done/);
    for (const live of [/<script/i, /onerror/i, /<img src="x"/, /<iframe/i, /javascript:/i, /vbscript:/i]) {
      assert.doesNotMatch(html, live);
    }
  });

  it('refuses a conversion request without its text', async () => {
    const cases = [
      ['/convert/markdown', {}, "Missing field 'content'"],
      ['/convert/pdf', { html: 42 }, "Field 'html' must be a string"],
      ['/convert/docx', { markdown: '# x', settings: 'wide' }, "Field 'settings' must be an object"],
    ];
    for (const [endpoint, body, message] of cases) {
      const answer = await convert(service, endpoint, body);
      assert.equal(answer.status, 400, endpoint);
      assert.equal(answer.json.message, message);
    }
  });

  it('makes a PDF with own uploads and data pictures, served like an upload', async () => {
    const picture = await uploadPicture(service);
    const html = `<!DOCTYPE html><html><head><meta charset="UTF-8"></head><body>
      <h1>Quarterly report</h1><p>中文段落 survives</p>
      <table><tr><th>a</th><th>b</th></tr><tr><td>cell-one</td><td>cell-two</td></tr></table>
      <img src="${picture}"><img src="${service.origin}${picture}">
      <img src="data:image/png;base64,${PIXEL}"></body></html>`;
    const answer = await convert(service, '/convert/pdf', { html, settings: { pageMargin: '20' } });
    assert.equal(answer.status, 200, answer.bytes.toString());
    assert.equal(answer.json.code, 200);
    assert.match(answer.json.url, storedPdf);

    const served = await fetch(`${service.origin}${answer.json.url}`);
    assert.equal(served.status, 200);
    assert.equal(served.headers.get('content-type'), 'application/pdf');
    assert.equal(served.headers.get('content-security-policy'), 'sandbox');
    assert.match(served.headers.get('content-disposition'), /^attachment;/);
    const pdf = Buffer.from(await served.arrayBuffer());
    assert.equal(pdf.subarray(0, 5).toString(), '%PDF-');
    const read = await readPdf(pdf, folder);
    for (const text of ['Quarterly report', '中文段落 survives', 'cell-one', 'cell-two'])
      assert.match(read.text, new RegExp(text));
    assert.equal(read.images, 3);
    // The upload written with the service's own origin was read from disk, not fetched.
    assert.doesNotMatch(service.log(), /GET \/uploads\/[0-9a-f]{32}\.png/);
    await assertNoConverterLeft(service);
  });

  it('lays out a PDF without any local file or network address the page names', async () => {
    const canary = path.join(folder, 'canary.css');
    await writeFile(canary, 'body::after { content: "CANARYFILE"; }');
    const net = `http://127.0.0.1:${listener.port}`;
    const html = `<!DOCTYPE html><html><head><meta charset="UTF-8">
      <link rel="stylesheet" href="file://${canary}">
      <link rel="stylesheet" href="${net}/linked.css">
      <link rel="stylesheet" href="http://127.0.0.2:${listener.port}/second.css">
      <style>@import url("file://${canary}"); @import url("${net}/imported.css");
        p { background: url("${net}/background.png"); }
        @font-face { font-family: leak; src: url("${net}/font.woff"); }</style>
      <base href="${net}/"></head><body><p>visible text</p>
      <img src="file:///etc/passwd"><img src="${net}/picture.png"><img src="relative.png">
      <img src="${service.origin}/version.txt"><img src="/uploads/../../quillory.db">
      <iframe src="${net}/frame"></iframe><object data="${net}/object"></object>
      <embed src="${net}/embed"><svg><image href="${net}/svg.png"/></svg></body></html>`;
    const answer = await convert(service, '/convert/pdf', { html });
    assert.equal(answer.status, 200, answer.bytes.toString());
    const pdf = Buffer.from(await (await fetch(`${service.origin}${answer.json.url}`)).arrayBuffer());
    const read = await readPdf(pdf, folder);
    assert.match(read.text, /visible text/);
    assert.doesNotMatch(read.text, /CANARYFILE|LEAKEDNETWORK|root:/);
    assert.deepEqual(listener.requests, []);
    assert.doesNotMatch(service.log(), /GET \/version\.txt/);
  });

  it('answers deeply nested input clearly and keeps serving', async () => {
    const nested = '<div>'.repeat(10000) + 'deep' + '</div>'.repeat(10000);
    const deep = await convert(service, '/convert/pdf', { html: nested });
    assert.equal(deep.status, 422, deep.bytes.toString());
    assert.equal(deep.json.message, 'The HTML could not be laid out as pages');
    const quotes = '>'.repeat(5000) + ' deep';
    for (const [endpoint, body] of [
      ['/convert/markdown', { content: quotes }],
      ['/convert/docx', { markdown: quotes }],
    ]) {
      const answer = await convert(service, endpoint, body);
      assert.ok([200, 413].includes(answer.status), `${endpoint} ${answer.status} ${answer.bytes.subarray(0, 200)}`);
    }
    const after = await convert(service, '/convert/markdown', { content: 'still *here*' });
    assert.equal(after.json.data, '<p>still <em>here</em></p>\n');
    await assertNoConverterLeft(service);
  });

  it('makes a Word file with the text, a Word equation and only allowed pictures', async () => {
    const picture = await uploadPicture(service);
    const net = `http://127.0.0.1:${listener.port}`;
    const markdown = [
      '# Report 报告',
      '',
      'Energy: $E = mc^2$',
      '',
      '- first item',
      '',
      '| h1 | h2 |',
      '|----|----|',
      '| x1 | x2 |',
      '',
      '```js',
      'const answer = 42;',
      '```',
      '',
      `![own](${picture}) ![data](data:image/png;base64,${PIXEL})`,
      `![remote](${net}/remote.png) ![local](/etc/passwd) ![file](file:///etc/hostname)`,
      '',
      '<img src="file:///etc/hosts">',
    ].join('\n');
    const answer = await convert(service, '/convert/docx', { markdown, settings: {} });
    assert.equal(answer.status, 200, answer.bytes.toString());
    assert.equal(
      answer.headers.get('content-type'),
      'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
    );
    const { entries, xml } = await unzipEntry(answer.bytes, folder, 'word/document.xml');
    for (const text of ['Report 报告', 'first item', 'x2', 'answer', 'remote', 'local']) {
      assert.ok(xml.includes(text), text);
    }
    assert.match(xml, /<m:oMath>/);
    // Both pictures are placed (pandoc stores the two equal pictures' bytes once).
    assert.equal(xml.match(/<a:blip /g)?.length, 2);
    assert.ok(entries.some((entry) => entry.startsWith('word/media/')));
    assert.deepEqual(listener.requests, []);
    await assertNoConverterLeft(service);
  });

  it('lays the Word file out from the settings, clamping values out of range', async () => {
    const cases = [
      [
        { bodyFontSize: '14', pageMargin: '25', alignment: 'center' },
        { size: 28, margin: 1417, jc: 'center' },
      ],
      [
        { bodyFontSize: 500, pageMargin: '-30', alignment: 'sideways' },
        { size: 96, margin: 283, jc: 'left' },
      ],
      [
        { bodyFontSize: 'huge', pageMargin: null },
        { size: 24, margin: 850, jc: 'left' },
      ],
    ];
    for (const [settings, expected] of cases) {
      const answer = await convert(service, '/convert/docx', { markdown: 'Body text.', settings });
      assert.equal(answer.status, 200, JSON.stringify(settings));
      const styles = (await unzipEntry(answer.bytes, folder, 'word/styles.xml')).xml;
      const page = (await unzipEntry(answer.bytes, folder, 'word/document.xml')).xml;
      const defaults = /<w:rPrDefault>[\s\S]*?<\/w:rPrDefault>/.exec(styles)[0];
      assert.match(defaults, new RegExp(`<w:sz w:val="${expected.size}"`), JSON.stringify(settings));
      assert.match(page, new RegExp(`<w:pgMar[^>]*w:left="${expected.margin}"`), JSON.stringify(settings));
      const normal = /<w:style [^>]*w:styleId="BodyText"[\s\S]*?<\/w:style>/.exec(styles)[0];
      assert.match(normal, new RegExp(`<w:jc w:val="${expected.jc}"`), JSON.stringify(settings));
    }
  });
});

describe('conversion limits', () => {
  it('refuses input over the limit and too many pages', async () => {
    const service = await startService({
      args: [...unlimited, '--convert-max-input', '65536', '--convert-max-pages', '5'],
    });
    try {
      const big = 'x'.repeat(70000);
      for (const [endpoint, body] of [
        ['/convert/markdown', { content: big }],
        ['/convert/pdf', { html: big }],
        ['/convert/docx', { markdown: big }],
      ]) {
        const answer = await convert(service, endpoint, body);
        assert.equal(answer.status, 413, endpoint);
        assert.match(answer.json.message, /larger than 65536 bytes/);
      }
      const bomb = '<div style="break-after: page">page</div>'.repeat(60);
      const pages = await convert(service, '/convert/pdf', { html: bomb });
      assert.equal(pages.status, 413);
      assert.match(pages.json.message, /more than 5 pages/);
      const atLimit = await convert(service, '/convert/pdf', { html: bomb.slice(0, bomb.length / 12) });
      assert.equal(atLimit.status, 200);
      await assertNoConverterLeft(service);
    } finally {
      await service.stop();
    }
  });

  it('stops a conversion past its time and answers busy past the running limit', async () => {
    const service = await startService({
      args: [...unlimited, '--convert-timeout', '2', '--convert-concurrency', '1'],
    });
    try {
      const rows = '<tr><td>cell</td><td>cell</td><td>cell</td></tr>'.repeat(40000);
      const slow = { html: `<table>${rows}</table>` };
      const answers = await Promise.all([1, 2, 3].map(() => convert(service, '/convert/pdf', slow)));
      const statuses = answers.map((answer) => answer.status).sort();
      assert.deepEqual(statuses, [503, 503, 504]);
      const busy = answers.find((answer) => answer.status === 503);
      assert.equal(busy.headers.get('retry-after'), '30');
      assert.match(busy.json.message, /converter is busy/);
      const late = answers.find((answer) => answer.status === 504);
      assert.match(late.json.message, /took longer than 2 seconds/);
      await assertNoConverterLeft(service);
      // The slot is free again once the stopped conversion is gone.
      const docx = await convert(service, '/convert/docx', { markdown: '# after' });
      assert.equal(docx.status, 200);
    } finally {
      await service.stop();
    }
  });

  it('limits guests per address', async () => {
    const service = await startService({ args: ['--convert-guest-rate', '2'] });
    try {
      const statuses = [];
      for (let i = 0; i < 3; i++) statuses.push((await convert(service, '/convert/markdown', { content: 'x' })).status);
      assert.deepEqual(statuses, [200, 200, 429]);
      const token = await service.login('convertuser');
      assert.equal((await convert(service, '/convert/markdown', { content: 'x' }, { token })).status, 200);
    } finally {
      await service.stop();
    }
  });
});
