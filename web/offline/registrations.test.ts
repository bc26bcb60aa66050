import { describe, expect, test } from 'vitest';
import { registrationsToDrop, shouldRegisterWorker } from './registrations';

const PAGE = 'https://notes.example.org/index.html?share_id=1';

describe('registrationsToDrop', () => {
  test("keeps this site's root worker and workers of other scripts, drops other offline workers", () => {
    const registrations = [
      { scope: 'https://notes.example.org/', scriptURL: 'https://notes.example.org/sw.js' },
      { scope: 'https://notes.example.org/app/', scriptURL: 'https://notes.example.org/sw.js' },
      { scope: 'https://notes.example.org/', scriptURL: 'https://notes.example.org/old/sw.js' },
      { scope: 'https://notes.example.org/', scriptURL: 'https://notes.example.org/sw.js?v=2' },
      { scope: 'https://notes.example.org/push/', scriptURL: 'https://notes.example.org/push-worker.js' },
      { scope: 'https://notes.example.org/', scriptURL: '' },
    ];
    expect(registrationsToDrop(registrations, PAGE)).toEqual(registrations.slice(1, 4));
  });
});

describe('shouldRegisterWorker', () => {
  test.each([
    [{ serviceWorkers: true, desktopProgram: false, protocol: 'https:' }, true],
    [{ serviceWorkers: true, desktopProgram: false, protocol: 'http:' }, true],
    [{ serviceWorkers: false, desktopProgram: false, protocol: 'https:' }, false],
    [{ serviceWorkers: true, desktopProgram: true, protocol: 'https:' }, false],
    [{ serviceWorkers: true, desktopProgram: true, protocol: 'quillory:' }, false],
    [{ serviceWorkers: true, desktopProgram: false, protocol: 'file:' }, false],
  ])('%o → %s', (platform, expected) => {
    expect(shouldRegisterWorker(platform)).toBe(expected);
  });
});
