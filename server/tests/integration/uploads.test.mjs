// Uploaded files: received for users and guests into names the service makes up, listed and
// deleted per account, served so that no upload can run script on the service's origin, bounded
// in size, count, quota and rate, and forgotten when they expire or their account goes.
import assert from 'node:assert/strict';
import { readdir } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startService, waitFor } from '../../../tests/e2e/lib/service.mjs';

const BOUNDARY = 'quilloryTestBoundary7MA4YWxkTrZu0gW';
const storedName = /^\/uploads\/[0-9a-f]{32}(\.[a-z0-9]{1,10})?$/;

// A multipart body with exact bytes: parts are [name, value] for text fields and
// [name, filename, bytes] for files.
function multipart(parts, boundary = BOUNDARY) {
  const pieces = [];
  for (const [name, ...rest] of parts) {
    const file = rest.length === 2;
    const disposition = `form-data; name="${name}"${file ? `; filename="${rest[0]}"` : ''}`;
    pieces.push(Buffer.from(`--${boundary}\r\nContent-Disposition: ${disposition}\r\n`));
    if (file) pieces.push(Buffer.from('Content-Type: application/octet-stream\r\n'));
    pieces.push(Buffer.from('\r\n'), Buffer.from(file ? rest[1] : rest[0]), Buffer.from('\r\n'));
  }
  pieces.push(Buffer.from(`--${boundary}--\r\n`));
  return Buffer.concat(pieces);
}

async function upload(service, parts, { token, body, contentType } = {}) {
  const response = await fetch(`${service.api}/external/upload`, {
    method: 'POST',
    headers: {
      'Content-Type': contentType ?? `multipart/form-data; boundary=${BOUNDARY}`,
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
    },
    body: body ?? multipart(parts),
  });
  return { status: response.status, body: await response.json(), headers: response.headers };
}

const files = (name, bytes) => ['files[]', name, bytes];
const list = (service, username, token) => service.post('/user_files/list', { username }, { token });
const remove = (service, username, token, filename) =>
  service.post('/user_files/delete', { username, filename }, { token });

async function fetchFile(service, url) {
  const response = await fetch(`${service.origin}${url}`);
  return { status: response.status, bytes: Buffer.from(await response.arrayBuffer()), headers: response.headers };
}

// What the service keeps on disk: stored files, and bodies and files still being received.
async function onDisk(service) {
  const dir = (part) => readdir(path.join(service.dataDir, 'uploads', part));
  return { files: await dir('files'), incoming: await dir('incoming') };
}

describe('uploads', () => {
  let service;
  let ann;
  let bob;
  before(async () => {
    service = await startService();
    ann = await service.login('annuploads');
    bob = await service.login('bobuploads');
  });
  after(() => service.stop());

  it('uploads, lists, serves and deletes per user, and serves a guest upload', async () => {
    const picture = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 1, 2, 255]);
    const sent = await upload(
      service,
      [files('photo.PNG', picture), files('empty.txt', ''), ['uploadDir', 'uploads']],
      {
        token: ann,
      },
    );
    assert.equal(sent.status, 200);
    assert.equal(sent.body.success, true);
    assert.equal(sent.body.count, 2);
    const [photoUrl, emptyUrl] = sent.body.urls;
    assert.match(photoUrl, storedName);
    assert.match(photoUrl, /\.png$/);

    const photo = await fetchFile(service, photoUrl);
    assert.equal(photo.status, 200);
    assert.deepEqual(photo.bytes, picture);
    assert.equal(photo.headers.get('content-type'), 'image/png');
    assert.match(photo.headers.get('content-disposition'), /^inline; filename="photo.PNG"/);
    const empty = await fetchFile(service, emptyUrl);
    assert.equal(empty.status, 200);
    assert.equal(empty.bytes.length, 0);

    const guest = await upload(service, [files('note.txt', 'from a guest')]);
    assert.equal(guest.status, 200);
    assert.equal((await fetchFile(service, guest.body.urls[0])).bytes.toString(), 'from a guest');

    const annList = await list(service, 'annuploads', ann);
    assert.equal(annList.status, 200);
    assert.deepEqual(annList.body.data.map((item) => [item.originalName, item.size, item.url]).sort(), [
      ['empty.txt', 0, emptyUrl],
      ['photo.PNG', picture.length, photoUrl],
    ]);
    assert.equal(annList.body.totalSize, picture.length);
    assert.deepEqual((await list(service, 'bobuploads', bob)).body.data, []);

    const photoName = photoUrl.slice('/uploads/'.length);
    const stolen = await remove(service, 'bobuploads', bob, photoName);
    assert.equal(stolen.status, 404);
    assert.equal((await fetchFile(service, photoUrl)).status, 200);
    assert.equal((await remove(service, 'annuploads', ann, photoName)).status, 200);
    assert.equal((await fetchFile(service, photoUrl)).status, 404);
    assert.equal((await remove(service, 'annuploads', ann, photoName)).status, 404);
    assert.deepEqual(
      (await list(service, 'annuploads', ann)).body.data.map((item) => item.originalName),
      ['empty.txt'],
    );
    assert.ok(!(await onDisk(service)).files.includes(photoName));
  });

  it('lets only the owner of a token list, delete and upload as a user', async () => {
    const mine = (await upload(service, [files('mine.txt', 'x')], { token: ann })).body.urls[0].slice(9);
    const cases = [
      // [who sends, token, username field, expected status for list, delete, upload]
      ['nobody', undefined, 'annuploads', 401, 401, 401],
      ['a wrong token', 'f'.repeat(64), 'annuploads', 401, 401, 401],
      ["another user's token", bob, 'annuploads', 401, 401, 401],
      ['the owner', ann, 'annuploads', 200, 200, 200],
    ];
    for (const [who, token, username, listed, deleted, uploaded] of cases) {
      assert.equal((await list(service, username, token)).status, listed, `list by ${who}`);
      assert.equal((await remove(service, username, token, mine)).status, deleted, `delete by ${who}`);
      const sent = await upload(service, [['username', username], files('a.txt', 'a')], { token });
      assert.equal(sent.status, uploaded, `upload by ${who}`);
      assert.equal(sent.body.success, uploaded === 200, `upload by ${who}`);
    }
    // The token may also travel in the form, for clients that cannot set headers.
    const inForm = await upload(service, [['token', ann], files('b.txt', 'b')]);
    assert.deepEqual(
      [inForm.status, (await list(service, 'annuploads', ann)).body.data[0].originalName],
      [200, 'b.txt'],
    );
  });

  it('keeps hostile names as data and serves nothing a browser would run', async () => {
    const longName = `${'n'.repeat(4000)}.png`;
    const cases = [
      // [sent name, shown name, served type, attachment]
      ['../../etc/passwd', '../../etc/passwd', 'application/octet-stream', true],
      ['a\u0000b\r.png', 'a_b_.png', 'image/png', false],
      [longName, `${'n'.repeat(251)}.png`, 'image/png', false],
      ['page.html', 'page.html', 'application/octet-stream', true],
      ['drawing.svg', 'drawing.svg', 'image/svg+xml', true],
      ['data.xml', 'data.xml', 'application/octet-stream', true],
      ['paper.pdf', 'paper.pdf', 'application/pdf', true],
    ];
    const script = '<svg xmlns="http://www.w3.org/2000/svg"><script>alert(1)</script></svg>';
    for (const [name, shown, type, attachment] of cases) {
      const sent = await upload(service, [files(name, script)], { token: bob });
      assert.equal(sent.status, 200, name.slice(0, 40));
      const url = sent.body.urls[0];
      assert.match(url, storedName);
      const served = await fetchFile(service, url);
      assert.equal(served.headers.get('content-type'), type, shown.slice(0, 40));
      assert.equal(served.headers.get('content-security-policy'), 'sandbox');
      assert.equal(served.headers.get('x-content-type-options'), 'nosniff');
      assert.equal(served.headers.get('content-disposition').startsWith('attachment;'), attachment, shown.slice(0, 40));
      const listed = (await list(service, 'bobuploads', bob)).body.data.find((item) => item.url === url);
      assert.equal(listed.originalName, shown);
    }
    // Nothing was written anywhere but under the service's own names.
    for (const name of (await onDisk(service)).files) assert.match(`/uploads/${name}`, storedName);
    for (const probe of ['/uploads/../quillory.db', '/uploads/%2e%2e%2fquillory.db', '/uploads/passwd', '/uploads/']) {
      assert.equal((await fetch(`${service.origin}${probe}`)).status, 404, probe);
    }
  });

  it('refuses malformed bodies with a clear message and keeps nothing of them', async () => {
    const whole = multipart([files('t.txt', 'truncated')]);
    const cases = [
      // [what, body, content type, status, message]
      ['a truncated body', whole.subarray(0, whole.length - 10), undefined, 400, /ends before its closing boundary/],
      [
        'a boundary line that never ends',
        Buffer.from(`--${BOUNDARY}\r\nContent-Disposition: form-data; name="x"${'y'.repeat(20000)}`),
        undefined,
        400,
        /part header is longer than 8192 bytes/,
      ],
      [
        'a part without a field name',
        Buffer.from(`--${BOUNDARY}\r\nX: y\r\n\r\nz\r\n--${BOUNDARY}--`),
        undefined,
        400,
        /no form field name/,
      ],
      ['no files', multipart([['uploadDir', 'uploads']]), undefined, 400, /No files were sent/],
      ['JSON instead of a form', Buffer.from('{}'), 'application/json', 400, /multipart\/form-data/],
      ['a form without a boundary', whole, 'multipart/form-data', 400, /multipart\/form-data with a boundary/],
    ];
    for (const [what, body, contentType, status, message] of cases) {
      const sent = await upload(service, [], { token: ann, body, contentType });
      assert.equal(sent.status, status, what);
      assert.equal(sent.body.success, false, what);
      assert.match(sent.body.message, message, what);
    }
    assert.deepEqual((await onDisk(service)).incoming, []);
  });
});

describe('upload limits', () => {
  let service;
  let token;
  const fileLimit = 1000;
  before(async () => {
    service = await startService({
      args: [
        '--upload-file-bytes',
        `${fileLimit}`,
        '--upload-files',
        '2',
        '--upload-quota',
        '2500',
        '--guest-uploads',
        '2',
      ],
    });
    token = await service.login('limits');
  });
  after(() => service.stop());

  it('refuses a file over the limit, too many files and a full quota, storing none of them', async () => {
    const tooBig = await upload(service, [files('small.txt', 'ok'), files('big.bin', 'b'.repeat(fileLimit + 1))], {
      token,
    });
    assert.equal(tooBig.status, 413);
    assert.equal(tooBig.body.message, 'File "big.bin" is larger than the limit of 1000 bytes');
    const tooMany = await upload(service, [files('1', '1'), files('2', '2'), files('3', '3')], { token });
    assert.equal(tooMany.status, 413);
    assert.match(tooMany.body.message, /At most 2 files/);
    assert.deepEqual((await list(service, 'limits', token)).body.data, []);

    const full = 'f'.repeat(fileLimit);
    assert.equal((await upload(service, [files('a', full), files('b', full)], { token })).status, 200);
    const over = await upload(service, [files('c', full)], { token });
    assert.equal(over.status, 507);
    assert.deepEqual([over.body.used, over.body.allowed], [2000, 2500]);
    assert.match(over.body.message, /2000 of 2500 bytes used/);
    const listed = (await list(service, 'limits', token)).body;
    assert.deepEqual([listed.data.length, listed.totalSize, listed.quota], [2, 2000, 2500]);
    assert.deepEqual((await onDisk(service)).files.length, 2);
  });

  it('limits uploads without an account per address', async () => {
    assert.equal((await upload(service, [files('g1', '1')])).status, 200);
    assert.equal((await upload(service, [files('g2', '2')])).status, 200);
    const refused = await upload(service, [files('g3', '3')]);
    assert.equal(refused.status, 429);
    assert.ok(Number(refused.headers.get('retry-after')) > 0);
    // A user's uploads do not count against the address.
    assert.equal((await upload(service, [files('u', 'u')], { token })).status, 200);
  });

  it('stops a body far above the limit without receiving it', async () => {
    const declared = await service.rawRequest(
      'POST /api/external/upload HTTP/1.1\r\nHost: x\r\n' +
        `Content-Type: multipart/form-data; boundary=${BOUNDARY}\r\nContent-Length: 2147483648\r\n\r\n` +
        'x'.repeat(100000),
    );
    assert.match(declared, /^HTTP\/1\.1 413 /);
    assert.match(declared, /Request body is larger than the limit of \d+ bytes/);

    // Sent in chunks with no length declared: cut off once the limit is passed.
    const chunk = 'c'.repeat(64 * 1024);
    const chunked = await service.rawRequest(
      'POST /api/external/upload HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n' +
        `Content-Type: multipart/form-data; boundary=${BOUNDARY}\r\n\r\n` +
        `${chunk.length.toString(16)}\r\n${chunk}\r\n`.repeat(64),
    );
    assert.match(chunked, /^HTTP\/1\.1 413 /);
    assert.deepEqual((await onDisk(service)).incoming, []);
  });
});

describe('upload expiry and account erasure', () => {
  let service;
  before(async () => {
    service = await startService({ args: ['--guest-upload-lifetime', '1'] });
  });
  after(() => service.stop());

  it("forgets a guest's upload after its lifetime and keeps an account's", async () => {
    const token = await service.login('keeper');
    const guestUrl = (await upload(service, [files('guest.txt', 'g')])).body.urls[0];
    const keptUrl = (await upload(service, [files('kept.txt', 'k')], { token })).body.urls[0];
    const guestName = guestUrl.slice('/uploads/'.length);
    await waitFor(async () => (await fetchFile(service, guestUrl)).status === 404, 30000, 'the guest upload to expire');
    await waitFor(
      async () => !(await onDisk(service)).files.includes(guestName),
      30000,
      'the sweep to delete the file',
    );
    assert.equal((await fetchFile(service, keptUrl)).status, 200);
  });

  it("deletes an account's files with the account", async () => {
    const token = await service.login('leaver');
    const url = (await upload(service, [files('mine.png', 'p')], { token })).body.urls[0];
    const other = await service.login('stays');
    const otherUrl = (await upload(service, [files('theirs.png', 't')], { token: other })).body.urls[0];
    const deleted = await service.post('/auth/delete_account', { username: 'leaver', password: 'secret1' });
    assert.equal(deleted.status, 200);
    assert.equal((await fetchFile(service, url)).status, 404);
    assert.ok(!(await onDisk(service)).files.includes(url.slice('/uploads/'.length)));
    assert.equal((await fetchFile(service, otherUrl)).status, 200);
  });
});
