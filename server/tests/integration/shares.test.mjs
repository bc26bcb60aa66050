// Share links on the real service: who may list, change and delete them (the token decides,
// never a name in the body), what a link hands out under its passwords and edit policies, what
// is left of it once deleted, and the service's own page for a protected share.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { startService } from '../../../tests/e2e/lib/service.mjs';

const hostileMarkdown =
  '# Notes\n\n<script>alert(1)</script>\n<img src=x onerror="alert(2)">\n[x](javascript:alert(3))\n';

async function saveDocument(service, token, username, filename, content) {
  const saved = await service.post('/files/save', { username, filename, content }, { token });
  assert.equal(saved.body.code, 200, JSON.stringify(saved.body));
}

async function createShare(service, token, username, fields) {
  return service.post(
    '/share/create',
    { username, token, password: 'secret1', mode: 'view', expire_days: 7, ...fields },
    { token },
  );
}

async function sharePage(service, shareId, password) {
  const url = `${service.api}/share/view`;
  const response =
    password === undefined
      ? await fetch(`${url}?share_id=${encodeURIComponent(shareId)}`)
      : await fetch(url, {
          method: 'POST',
          headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
          body: new URLSearchParams({ share_id: shareId, password }).toString(),
        });
  return { status: response.status, headers: response.headers, html: await response.text() };
}

describe('share links', () => {
  let service;
  let alice;
  let mallory;
  let bob;
  before(async () => {
    service = await startService();
    alice = await service.login('alice');
    mallory = await service.login('mallory');
    bob = await service.login('bob');
    await saveDocument(service, alice, 'alice', 'notes/plan.md', 'the plan');
    await saveDocument(service, alice, 'alice', 'secret.md', hostileMarkdown);
  });
  after(() => service.stop());

  it('hands out unguessable URL-safe ids and a record of the link', async () => {
    const created = await createShare(service, alice, 'alice', { filename: 'notes/plan.md', share_password: ' pw1 ' });
    assert.equal(created.body.code, 200, JSON.stringify(created.body));
    const record = created.body.data;
    assert.match(record.share_id, /^[A-Za-z0-9_-]{22}$/);
    assert.equal(record.share_url, `/?share_id=${record.share_id}`);
    assert.deepEqual(
      { ...record, share_id: undefined, share_url: undefined, created_at: undefined, expires_at: undefined },
      {
        share_id: undefined,
        share_url: undefined,
        created_at: undefined,
        expires_at: undefined,
        filename: 'notes/plan.md',
        mode: 'view',
        is_expired: false,
        has_password: true,
        has_edit_password: false,
        edit_policy: 'all',
        editor_usernames: [],
      },
    );
    assert.equal(record.expires_at - record.created_at, 7 * 24 * 3600 * 1000);
    // The password was trimmed before hashing, as the page trims it.
    const opened = await service.post('/share/get', { share_id: record.share_id, password: 'pw1' });
    assert.equal(opened.body.data.content, 'the plan');

    const again = await createShare(service, alice, 'alice', { filename: 'notes/plan.md' });
    assert.equal(again.status, 409);
    await service.post('/share/delete', { username: 'alice', share_id: record.share_id }, { token: alice });
  });

  it('refuses link settings it cannot keep and documents the caller does not have', async () => {
    const refused = [
      [{ filename: 'missing.md' }, 404],
      [{ filename: 'notes/plan.md', mode: 'owner' }, 400],
      [{ filename: 'notes/plan.md', expire_days: 365 }, 400],
      [{ filename: 'notes/plan.md', expire_days: -7 }, 400],
      [{ filename: 'notes/plan.md', mode: 'edit', edit_policy: 'everyone' }, 400],
      [{ filename: 'notes/plan.md', mode: 'edit', edit_policy: 'specific', editor_usernames: [' ', ''] }, 400],
      [{ filename: 'notes/plan.md', mode: 'edit', edit_policy: 'specific', editor_usernames: ['a\nb'] }, 400],
      [{ filename: 'notes/plan.md', mode: 'edit', edit_policy: 'specific', editor_usernames: 'bob' }, 400],
      [{ filename: 'notes/plan.md', mode: 'edit', edit_policy: 'password', edit_password: '  ' }, 400],
      [{ filename: 'notes/plan.md', share_password: 'x'.repeat(300) }, 400],
      [{ filename: '../../etc/passwd' }, 400],
    ];
    for (const [fields, status] of refused) {
      const answer = await createShare(service, alice, 'alice', fields);
      assert.equal(answer.status, status, `${JSON.stringify(fields)}: ${JSON.stringify(answer.body)}`);
      assert.equal(answer.body.code, status);
    }
    // Nothing was kept by any of them, and mallory cannot share alice's document as her own.
    const other = await createShare(service, mallory, 'mallory', { filename: 'notes/plan.md' });
    assert.equal(other.status, 404);
    const list = await service.get('/share/list', { username: 'alice' }, { token: alice });
    assert.deepEqual(list.body.data.shares, []);
  });

  it('lets only the owner, proven by the token, list, change and delete a link', async () => {
    const created = await createShare(service, alice, 'alice', { filename: 'notes/plan.md' });
    const shareId = created.body.data.share_id;
    const change = {
      share_id: shareId,
      mode: 'edit',
      expire_days: 0,
      edit_policy: 'all',
      editor_usernames: [],
      share_password: '',
      edit_password: '',
    };
    const callers = {
      guest: { username: 'alice', token: undefined, status: 401 },
      'a wrong token': { username: 'alice', token: 'f'.repeat(64), status: 401 },
      "mallory's token naming alice": { username: 'alice', token: mallory, status: 401 },
      "alice's name and password in the body with mallory's token": {
        username: 'alice',
        bodyToken: mallory,
        status: 401,
      },
      'mallory as herself': { username: 'mallory', token: mallory, status: 404 },
    };
    for (const [label, { username, token, bodyToken, status }] of Object.entries(callers)) {
      const credentials = { username, password: 'secret1', ...(bodyToken ? { token: bodyToken } : {}) };
      for (const endpoint of ['/share/properties', '/share/delete']) {
        const answer = await service.post(endpoint, { ...change, ...credentials }, { token });
        assert.equal(answer.status, status, `${label} ${endpoint}: ${JSON.stringify(answer.body)}`);
      }
      const list = await service.get('/share/list', { username }, { token });
      if (status === 404) assert.deepEqual(list.body.data.shares, [], label);
      else assert.equal(list.status, 401, label);
    }
    const untouched = await service.get('/share/list', { username: 'alice' }, { token: alice });
    assert.equal(untouched.body.data.shares.length, 1);
    assert.equal(untouched.body.data.shares[0].mode, 'view');

    const changed = await service.post('/share/properties', { ...change, username: 'alice' }, { token: alice });
    assert.equal(changed.body.code, 200, JSON.stringify(changed.body));
    assert.equal(changed.body.data.mode, 'edit');
    assert.equal(changed.body.data.expires_at, null);
    const deleted = await service.post('/share/delete', { username: 'alice', share_id: shareId }, { token: alice });
    assert.equal(deleted.body.code, 200);
    const gone = await service.post('/share/get', { share_id: shareId });
    assert.equal(gone.status, 404);
    assert.equal(gone.body.message, 'Share link not found or deleted');
    const twice = await service.post('/share/delete', { username: 'alice', share_id: shareId }, { token: alice });
    assert.equal(twice.status, 404);
  });

  it('grants editing by policy: everyone, named users by their token, or the edit password', async () => {
    const created = await createShare(service, alice, 'alice', {
      filename: 'notes/plan.md',
      mode: 'edit',
      edit_policy: 'specific',
      editor_usernames: ['Mallory', ' mallory '],
    });
    const shareId = created.body.data.share_id;
    assert.deepEqual(created.body.data.editor_usernames, ['Mallory']);
    const canEdit = async (body) => {
      const answer = await service.post('/share/get', { share_id: shareId, ...body });
      assert.equal(answer.body.code, 200, JSON.stringify(answer.body));
      assert.equal(answer.body.data.content, 'the plan');
      return answer.body.data.can_edit;
    };
    assert.equal(await canEdit({ editor_username: 'mallory', editor_token: mallory }), true);
    assert.equal(await canEdit({ editor_username: 'alice', editor_token: alice }), true, 'the owner');
    assert.equal(await canEdit({ editor_username: 'bob', editor_token: bob }), false);
    assert.equal(
      await canEdit({ editor_username: 'mallory', editor_password: 'secret1' }),
      false,
      'a name proves nothing',
    );
    assert.equal(await canEdit({ editor_username: 'mallory', editor_token: 'f'.repeat(64) }), false);
    assert.equal(await canEdit({}), false);

    const base = {
      username: 'alice',
      share_id: shareId,
      mode: 'edit',
      expire_days: 7,
      share_password: '',
      editor_usernames: [],
    };
    await service.post('/share/properties', { ...base, edit_policy: 'all', edit_password: '' }, { token: alice });
    assert.equal(await canEdit({}), true, 'everyone');

    const passworded = await service.post(
      '/share/properties',
      { ...base, edit_policy: 'password', edit_password: 'write-pw' },
      { token: alice },
    );
    assert.equal(passworded.body.data.has_edit_password, true);
    assert.equal(await canEdit({}), false);
    assert.equal(await canEdit({ edit_password: 'write-pw' }), true);
    const wrong = await service.post('/share/get', { share_id: shareId, edit_password: 'guess' });
    assert.equal(wrong.status, 403);
    assert.equal(wrong.body.message, 'Wrong edit password');

    // Changing the link without typing the edit password again keeps it.
    const kept = await service.post(
      '/share/properties',
      { ...base, edit_policy: 'password', edit_password: '' },
      { token: alice },
    );
    assert.equal(kept.body.data.has_edit_password, true);
    assert.equal(await canEdit({ edit_password: 'write-pw' }), true);

    const viewOnly = await service.post(
      '/share/properties',
      { ...base, mode: 'view', edit_policy: 'all', edit_password: '' },
      { token: alice },
    );
    assert.equal(viewOnly.body.code, 200);
    assert.equal(await canEdit({ editor_token: mallory }), false);
    assert.equal(await canEdit({ edit_password: 'write-pw' }), false);
    await service.post('/share/delete', { username: 'alice', share_id: shareId }, { token: alice });
  });

  it('asks for the view password of everyone but the owner, and clears it when left empty', async () => {
    const created = await createShare(service, alice, 'alice', {
      filename: 'notes/plan.md',
      share_password: 'open-sesame',
    });
    const shareId = created.body.data.share_id;
    const tries = [
      [{}, 401, 'This share link needs its password'],
      [{ password: '' }, 401, 'This share link needs its password'],
      [{ password: 'open' }, 401, 'Wrong password for this share link'],
      [{ password: 'open-sesame' }, 200, 'OK'],
      [{ editor_token: alice }, 200, 'OK'],
      [{ editor_token: mallory }, 401, 'This share link needs its password'],
    ];
    for (const [body, status, message] of tries) {
      const answer = await service.post('/share/get', { share_id: shareId, ...body });
      assert.equal(answer.status, status, JSON.stringify(body));
      assert.equal(answer.body.message, message);
      assert.equal(answer.body.data?.content, status === 200 ? 'the plan' : undefined);
    }
    const cleared = await service.post(
      '/share/properties',
      {
        username: 'alice',
        share_id: shareId,
        mode: 'view',
        expire_days: 7,
        edit_policy: 'all',
        share_password: '',
        edit_password: '',
      },
      { token: alice },
    );
    assert.equal(cleared.body.data.has_password, false);
    const open = await service.post('/share/get', { share_id: shareId });
    assert.equal(open.body.data.content, 'the plan');
    await service.post('/share/delete', { username: 'alice', share_id: shareId }, { token: alice });
  });

  it('answers ids of any shape with not found, never a failure', async () => {
    for (const shareId of [
      '',
      'x'.repeat(10240),
      '../../etc/passwd',
      'A'.repeat(22),
      'AAAAAAAAAAAAAAAAAAAAA/',
      "' OR 1=1 --",
    ]) {
      const answer = await service.post('/share/get', { share_id: shareId });
      assert.equal(answer.status, 404, shareId.slice(0, 30));
      const page = await sharePage(service, shareId);
      assert.equal(page.status, 404, shareId.slice(0, 30));
    }
    const notText = await service.post('/share/get', { share_id: 42 });
    assert.equal(notText.status, 400);
  });

  it('counts changes of the shared text in content_version and drops links of deleted documents', async () => {
    await saveDocument(service, alice, 'alice', 'draft.md', 'one');
    const created = await createShare(service, alice, 'alice', { filename: 'draft.md', mode: 'edit' });
    const shareId = created.body.data.share_id;
    const first = await service.post('/share/get', { share_id: shareId });
    assert.equal(first.body.data.content_version, 1);
    await saveDocument(service, alice, 'alice', 'draft.md', 'two');
    const second = await service.post('/share/get', { share_id: shareId });
    assert.deepEqual([second.body.data.content, second.body.data.content_version], ['two', 2]);
    assert.ok(second.body.data.last_modified > first.body.data.last_modified);

    await service.post('/files/delete', { username: 'alice', filename: 'draft.md' }, { token: alice });
    assert.equal((await service.post('/share/get', { share_id: shareId })).status, 404);
    // A new document of the same name is not shared by the old link.
    await saveDocument(service, alice, 'alice', 'draft.md', 'three');
    assert.equal((await service.post('/share/get', { share_id: shareId })).status, 404);
    const list = await service.get('/share/list', { username: 'alice' }, { token: alice });
    assert.deepEqual(list.body.data.shares, []);
  });

  it('writes the shared text only for those who may edit, and only on top of the current version', async () => {
    await saveDocument(service, alice, 'alice', 'together.md', 'v1');
    const created = await createShare(service, alice, 'alice', {
      filename: 'together.md',
      mode: 'edit',
      edit_policy: 'specific',
      editor_usernames: ['mallory'],
      share_password: 'view-pw',
    });
    const shareId = created.body.data.share_id;
    const update = (fields) =>
      service.post('/share/update', {
        share_id: shareId,
        password: 'view-pw',
        viewer_id: 'viewer-x',
        viewer_name: 'X',
        ...fields,
      });

    const refused = [
      [{ content: 'guest', base_version: 1 }, 403],
      [{ content: 'bob', base_version: 1, editor_token: bob }, 403],
      [{ content: 'by name', base_version: 1, editor_username: 'mallory', editor_password: 'secret1' }, 403],
      [{ content: 'no view password', base_version: 1, editor_token: mallory, password: '' }, 401],
      [{ content: 42, base_version: 1, editor_token: mallory }, 400],
      [{ content: 'no version', editor_token: mallory }, 400],
    ];
    for (const [fields, status] of refused) {
      const answer = await update(fields);
      assert.equal(answer.status, status, `${JSON.stringify(fields)}: ${JSON.stringify(answer.body)}`);
    }
    const written = await update({ content: 'v2 by mallory', base_version: 1, editor_token: mallory });
    assert.equal(written.body.code, 200, JSON.stringify(written.body));
    assert.equal(written.body.data.content, 'v2 by mallory');
    assert.equal(written.body.data.content_version, 2);

    for (const stale of [1, 7]) {
      const conflict = await update({ content: 'lost?', base_version: stale, editor_token: mallory });
      assert.equal(conflict.status, 409, `base ${stale}`);
      assert.deepEqual(
        { content: conflict.body.data.content, content_version: conflict.body.data.content_version },
        { content: 'v2 by mallory', content_version: 2 },
      );
    }
    // The owner's document is the shared text, and the owner writes it without any password.
    const own = await service.get('/files/content', { username: 'alice', filename: 'together.md' }, { token: alice });
    assert.equal(own.body.data.content, 'v2 by mallory');
    const byOwner = await service.post('/share/update', {
      share_id: shareId,
      content: 'v3',
      base_version: 2,
      editor_token: alice,
    });
    assert.equal(byOwner.body.data.content_version, 3);
    // Two writers on the same version: exactly one is taken.
    const racing = await Promise.all(
      ['race a', 'race b'].map((content) => update({ content, base_version: 3, editor_token: mallory })),
    );
    assert.deepEqual(racing.map((answer) => answer.status).sort(), [200, 409]);
    const winner = racing.find((answer) => answer.status === 200).body.data.content;

    await service.post(
      '/share/properties',
      {
        username: 'alice',
        share_id: shareId,
        mode: 'view',
        expire_days: 7,
        edit_policy: 'all',
        share_password: 'view-pw',
        edit_password: '',
      },
      { token: alice },
    );
    const readOnly = await update({ content: 'after view only', base_version: 4, editor_token: mallory });
    assert.equal(readOnly.status, 403);
    const kept = await service.post('/share/get', { share_id: shareId, password: 'view-pw' });
    assert.deepEqual([kept.body.data.content, kept.body.data.content_version], [winner, 4]);
  });

  it('tells a polling editor whether the text changed since its copy, and who else is there', async () => {
    await saveDocument(service, alice, 'alice', 'live.md', 'first');
    const created = await createShare(service, alice, 'alice', { filename: 'live.md', mode: 'edit' });
    const shareId = created.body.data.share_id;
    const opened = await service.post('/share/get', { share_id: shareId });
    const since = opened.body.data.last_modified;

    const quiet = await service.post('/share/poll', { share_id: shareId, password: '', since, edit_password: '' });
    assert.deepEqual(quiet.body.data, { changed: false, content: null, last_modified: since, content_version: 1 });
    await service.post('/share/update', { share_id: shareId, content: 'second', base_version: 1 });
    const moved = await service.post('/share/poll', { share_id: shareId, since });
    assert.equal(moved.body.data.changed, true);
    assert.deepEqual([moved.body.data.content, moved.body.data.content_version], ['second', 2]);
    const fresh = await service.post('/share/poll', { share_id: shareId, since: null });
    assert.equal(fresh.body.data.content, 'second');

    const report = (viewer) => service.post('/share/presence', { share_id: shareId, password: '', ...viewer });
    await report({ viewer_id: 'viewer-a', viewer_name: 'Guest-a', can_edit: true, is_editing: true });
    const both = await report({ viewer_id: 'viewer-b', viewer_name: '<b>B</b>', can_edit: true, is_editing: false });
    assert.deepEqual(both.body.data.online_users, [
      { viewer_id: 'viewer-a', viewer_name: 'Guest-a', can_edit: true, is_editing: true },
      { viewer_id: 'viewer-b', viewer_name: '<b>B</b>', can_edit: true, is_editing: false },
    ]);
    for (const bad of [
      { viewer_name: 'no id' },
      { viewer_id: 'x'.repeat(101) },
      { viewer_id: 'v', is_editing: 'yes' },
    ]) {
      assert.equal((await report(bad)).status, 400, JSON.stringify(bad).slice(0, 40));
    }
    await service.post(
      '/share/properties',
      {
        username: 'alice',
        share_id: shareId,
        mode: 'view',
        expire_days: 7,
        edit_policy: 'all',
        share_password: '',
        edit_password: '',
      },
      { token: alice },
    );
    // A view-only link has no editors, whatever a visitor claims.
    const claimed = await report({ viewer_id: 'viewer-a', viewer_name: 'Guest-a', can_edit: true, is_editing: true });
    assert.equal(claimed.body.data.online_users[0].can_edit, false);
  });

  it("removes an account's links with the account", async () => {
    const carol = await service.login('carol');
    await saveDocument(service, carol, 'carol', 'mine.md', 'carol text');
    const created = await createShare(service, carol, 'carol', { filename: 'mine.md' });
    const shareId = created.body.data.share_id;
    assert.equal((await service.post('/share/get', { share_id: shareId })).status, 200);
    const deleted = await service.post('/auth/delete_account', { username: 'carol', password: 'secret1' });
    assert.equal(deleted.body.code, 200, JSON.stringify(deleted.body));
    assert.equal((await service.post('/share/get', { share_id: shareId })).status, 404);
    assert.equal((await sharePage(service, shareId)).status, 404);
  });

  it('serves its own page for a protected share: the form first, the document only after the password', async () => {
    const created = await createShare(service, alice, 'alice', { filename: 'secret.md', share_password: 'page-pw' });
    const shareId = created.body.data.share_id;
    const policy = (page) => page.headers.get('content-security-policy');

    const form = await sharePage(service, shareId);
    assert.equal(form.status, 200);
    assert.match(form.headers.get('content-type'), /^text\/html/);
    assert.match(policy(form), /default-src 'none'/);
    assert.doesNotMatch(policy(form), /script-src/);
    assert.equal(form.headers.get('cache-control'), 'no-store');
    assert.match(form.html, /<form method="post" action="view">/);
    assert.match(form.html, new RegExp(`name="share_id" value="${shareId}"`));
    assert.doesNotMatch(form.html, /Notes|alert/);

    const wrong = await sharePage(service, shareId, 'nope');
    assert.equal(wrong.status, 401);
    assert.match(wrong.html, /Wrong password/);
    assert.doesNotMatch(wrong.html, /Notes|alert/);

    const shown = await sharePage(service, shareId, 'page-pw');
    assert.equal(shown.status, 200);
    assert.match(policy(shown), /default-src 'none'/);
    assert.match(shown.html, /<title>secret\.md<\/title>/);
    // Rendered as Markdown, with the raw HTML and the script address dropped.
    assert.match(shown.html, /<h1>Notes<\/h1>/);
    assert.doesNotMatch(shown.html, /<script|<img|onerror|javascript:/i);

    const notForm = await fetch(`${service.api}/share/view`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ share_id: shareId, password: 'page-pw' }),
    });
    assert.equal(notForm.status, 415);
    await service.post('/share/delete', { username: 'alice', share_id: shareId }, { token: alice });
    assert.equal((await sharePage(service, shareId, 'page-pw')).status, 404);
  });
});

describe('wrong share passwords', () => {
  let service;
  let alice;
  let shareId;
  before(async () => {
    service = await startService();
    alice = await service.login('alice');
    await saveDocument(service, alice, 'alice', 'plan.md', 'the plan');
    const created = await createShare(service, alice, 'alice', {
      filename: 'plan.md',
      share_password: 'view-pw',
      mode: 'edit',
      edit_policy: 'password',
      edit_password: 'edit-pw',
    });
    shareId = created.body.data.share_id;
  });
  after(() => service.stop());

  it('refuses an address after a few wrong guesses, even the right password, with a clear answer', async () => {
    const statuses = [];
    for (let guess = 0; guess < 30; guess += 1) {
      const answer =
        guess % 2 === 0
          ? await service.post('/share/get', { share_id: shareId, password: `guess${guess}` })
          : await service.post('/share/get', {
              share_id: shareId,
              password: 'view-pw',
              edit_password: `guess${guess}`,
            });
      statuses.push(answer.status);
      if (answer.status === 429) {
        assert.match(answer.body.message, /^Too many wrong passwords, please wait \d+ seconds/);
        assert.match(answer.headers.get('retry-after'), /^\d+$/);
      }
    }
    assert.deepEqual(statuses.slice(0, 10), [401, 403, 401, 403, 401, 403, 401, 403, 401, 403]);
    assert.deepEqual(new Set(statuses.slice(10)), new Set([429]));
    const right = await service.post('/share/get', { share_id: shareId, password: 'view-pw' });
    assert.equal(right.status, 429);
    const page = await sharePage(service, shareId, 'view-pw');
    assert.equal(page.status, 429);
    assert.match(page.html, /Too many wrong passwords/);
    // The owner needs no password and is not held up.
    const owner = await service.post('/share/get', { share_id: shareId, editor_token: alice });
    assert.equal(owner.body.data.content, 'the plan');
  });
});
