import { describe, expect, test } from 'vitest';
import { handlingOf, type Handling } from './requestRule';

const WORKER = 'https://notes.example.org/sw.js';
const ENGINE = 'https://notes.example.org/wasm_text_engine/text_engine.wasm?v=v420';
const PRECACHED = new Set([ENGINE, 'https://notes.example.org/index.html']);

function request(url: string, { method = 'GET', mode = 'cors', destination = '' } = {}) {
  return { method, url, mode, destination };
}

describe('handlingOf', () => {
  const cases: [string, ReturnType<typeof request>, Handling][] = [
    ['a chunk', request('https://notes.example.org/assets/index-Ab12.js', { destination: 'script' }), 'file'],
    ['a style sheet by its extension alone', request('https://notes.example.org/vditor/dist/index.CSS'), 'file'],
    [
      'a font by its destination alone',
      request('https://notes.example.org/fonts/face', { destination: 'font' }),
      'file',
    ],
    ['the manifest', request('https://notes.example.org/manifest.webmanifest', { destination: 'manifest' }), 'file'],
    ['a precached file with its version query', request(ENGINE), 'file'],
    ['a precached file with a fragment', request(`${ENGINE}#frag`), 'file'],
    ['the same file with another version', request(ENGINE.replace('v420', 'v421')), 'browser'],
    ['a file with a query', request('https://notes.example.org/assets/a.js?x=1', { destination: 'script' }), 'browser'],
    ['a POST', request('https://notes.example.org/assets/a.js', { method: 'POST' }), 'browser'],
    ['a HEAD', request('https://notes.example.org/assets/a.js', { method: 'HEAD' }), 'browser'],
    ['another origin', request('https://cdn.example.org/lib.js', { destination: 'script' }), 'browser'],
    ['another port', request('https://notes.example.org:8443/lib.js', { destination: 'script' }), 'browser'],
    ['an API answer', request('https://notes.example.org/api/files/list.json'), 'browser'],
    ['an upload', request('https://notes.example.org/uploads/7/photo.png', { destination: 'image' }), 'browser'],
    ['a screenshot', request('https://notes.example.org/screenshots/a.png', { destination: 'image' }), 'browser'],
    ['an avatar', request('https://notes.example.org/avatars/u.png', { destination: 'image' }), 'browser'],
    ["a user's file", request('https://notes.example.org/user_files/a.txt'), 'browser'],
    ['the worker itself', request('https://notes.example.org/sw.js', { destination: 'serviceworker' }), 'browser'],
    ['a worker elsewhere', request('https://notes.example.org/old/sw.js', { destination: 'script' }), 'browser'],
    ['a document fetched, not navigated to', request('https://notes.example.org/notes.md'), 'browser'],
    ['a status page', request('https://notes.example.org/status', { destination: 'document' }), 'browser'],
    ['loading the page', request('https://notes.example.org/', { mode: 'navigate', destination: 'document' }), 'page'],
    ['loading index.html', request('https://notes.example.org/index.html', { mode: 'navigate' }), 'page'],
    ['a share link', request('https://notes.example.org/?share_id=ab12', { mode: 'navigate' }), 'page'],
    ['another page of the site', request('https://notes.example.org/share/view?id=1', { mode: 'navigate' }), 'browser'],
    ['a page named like a file', request('https://notes.example.org/help.txt', { mode: 'navigate' }), 'browser'],
    ['a navigation into the API', request('https://notes.example.org/api/files', { mode: 'navigate' }), 'browser'],
    ['a frame of another site', request('https://video.example.com/', { mode: 'navigate' }), 'browser'],
  ];
  test.each(cases)('%s', (_name, facts, handling) => {
    expect(handlingOf(facts, WORKER, PRECACHED)).toBe(handling);
  });

  test('the shell follows the folder the worker is served from', () => {
    const worker = 'https://example.org/quillory/sw.js';
    expect(handlingOf(request('https://example.org/quillory/', { mode: 'navigate' }), worker, PRECACHED)).toBe('page');
    expect(handlingOf(request('https://example.org/', { mode: 'navigate' }), worker, PRECACHED)).toBe('browser');
  });
});
