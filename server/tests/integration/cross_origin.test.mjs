// A page on another site can neither send the API a request without asking first (a JSON body
// needs a preflight) nor read an answer: only the service's own pages and the configured origins
// (by default the desktop program's page) are answered a preflight or named in
// Access-Control-Allow-Origin.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { startService } from '../../../tests/e2e/lib/service.mjs';

const preflight = (service, origin) =>
  fetch(`${service.api}/files/save`, {
    method: 'OPTIONS',
    headers: {
      Origin: origin,
      'Access-Control-Request-Method': 'POST',
      'Access-Control-Request-Headers': 'content-type',
    },
  });

describe('requests a foreign page could send', () => {
  let service;
  let token;
  before(async () => {
    service = await startService();
    token = await service.login('olga');
    await service.post('/files/save', { username: 'olga', filename: 'kept.md', content: 'original' }, { token });
  });
  after(() => service.stop());

  it('refuses API bodies that are not declared JSON with 415 and changes nothing', async () => {
    const body = { username: 'olga', token, filename: 'kept.md', content: 'overwritten by a form' };
    for (const type of [
      'text/plain;charset=UTF-8',
      'application/x-www-form-urlencoded',
      'multipart/form-data; boundary=x',
    ]) {
      const saved = await service.post('/files/save', body, { headers: { 'Content-Type': type } });
      assert.equal(saved.status, 415, type);
      assert.equal(saved.body.code, 415, type);
      assert.match(saved.body.message, /Content-Type: application\/json/, type);
    }
    const login = await service.post(
      '/auth/login',
      { username: 'olga', password: 'secret1' },
      { headers: { 'Content-Type': 'text/plain' } },
    );
    assert.equal(login.status, 415);
    const stored = await service.get('/files/content', { username: 'olga', filename: 'kept.md' }, { token });
    assert.equal(stored.body.data.content, 'original');
    const json = await service.post('/files/save', body, {
      headers: { 'Content-Type': 'Application/JSON; charset=utf-8' },
    });
    assert.equal(json.status, 200);
  });

  it('answers preflights and names the origin only for pages that may call', async () => {
    const cases = [
      ['quillory://localhost', 204, 'quillory://localhost'],
      [service.origin, 204, service.origin],
      [`http://localhost:${service.port}`, 204, `http://localhost:${service.port}`],
      ['https://evil.example', 403, null],
      [`http://127.0.0.1:${service.port + 1}`, 403, null],
      ['null', 403, null],
    ];
    for (const [origin, status, allowed] of cases) {
      const answer = await preflight(service, origin);
      assert.equal(answer.status, status, origin);
      assert.equal(answer.headers.get('access-control-allow-origin'), allowed, origin);
      const listed = await fetch(`${service.api}/files?username=olga`, {
        headers: { Authorization: `Bearer ${token}`, Origin: origin },
      });
      assert.equal(listed.headers.get('access-control-allow-origin'), allowed, origin);
      assert.match(listed.headers.get('vary') ?? '', /Origin/, origin);
    }
    const refusal = await (await preflight(service, 'https://evil.example')).json();
    assert.match(refusal.message, /https:\/\/evil\.example may not call this service/);
  });
});

describe('configured origins', () => {
  let service;
  before(async () => {
    service = await startService({ args: ['--allowed-origins', 'https://notes.example.org'] });
  });
  after(() => service.stop());

  it('replace the default list, and never mean every origin', async () => {
    assert.equal((await preflight(service, 'https://notes.example.org')).status, 204);
    assert.equal((await preflight(service, 'quillory://localhost')).status, 403);
    assert.equal((await preflight(service, service.origin)).status, 204, 'its own pages always may');
  });
});
