import { describe, expect, it } from 'vitest';
import { apiBaseBesidePage, normalizeApiBase } from './addresses';

describe('service addresses', () => {
  it.each([
    ['', 'api'],
    ['/', 'api'],
    ['https://x.org/api/', 'https://x.org/api'],
    ['https://x.org/api/api', 'https://x.org/api'],
    ['https://x.org/api/api/v1', 'https://x.org/api/v1'],
    ['https://x.org/api/apis', 'https://x.org/api/apis'],
  ])('normalizeApiBase(%j) → %j', (value, expected) => {
    expect(normalizeApiBase(value)).toBe(expected);
  });

  it.each([
    ['https://x.org', '/', 'https://x.org/api'],
    ['https://x.org', '/notes/index.html', 'https://x.org/notes/api'],
    ['https://x.org', '/api/index.html', 'https://x.org/api'],
  ])('apiBaseBesidePage(%j, %j) → %j', (origin, path, expected) => {
    expect(apiBaseBesidePage(origin, path)).toBe(expected);
  });
});
