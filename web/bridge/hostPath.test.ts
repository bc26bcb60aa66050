import { describe, expect, it } from 'vitest';
import { platformForUserAgent } from './downloadLinks';
import { externalUploadEndpoint } from './externalUpload';
import { baseNameOf, getFileExt, isHostPathForm } from './hostPath';
import { isExternalWebAddress } from './openUrl';

describe('isHostPathForm', () => {
  it.each([
    ['', true],
    ['file:///home/u/a.md', true],
    ['FILE://x', true],
    ['C:\\notes\\a.md', true],
    ['d:/notes/a.md', true],
    ['\\\\server\\share\\a.md', true],
    ['\\\\?\\C:\\very\\long.md', true],
    ['/home/u/a.md', false],
    ['notes/a.md', false],
    ['C:notes', false],
    ['files://x', false],
  ])('%j → %s', (path, expected) => {
    expect(isHostPathForm(path)).toBe(expected);
  });
});

describe('file names', () => {
  it.each([
    ['a.MD', 'md'],
    ['archive.tar.GZ', 'gz'],
    ['README', ''],
    ['trailing.', ''],
    ['a.b c', ''],
  ])('getFileExt(%j) → %j', (name, expected) => {
    expect(getFileExt(name)).toBe(expected);
  });

  it.each([
    ['/home/u/a.md', 'a.md'],
    ['C:\\notes\\b.md', 'b.md'],
    ['/home/u/', null],
  ])('baseNameOf(%j) → %j', (path, expected) => {
    expect(baseNameOf(path)).toBe(expected);
  });
});

describe('isExternalWebAddress', () => {
  it.each([
    ['https://example.org/a?b=1', true],
    ['HTTP://EXAMPLE.ORG', true],
    ['mailto:someone@example.org', true],
    ['tel:+4912345', true],
    ['javascript:alert(1)', false],
    [' javascript:alert(1)', false],
    ['JaVaScRiPt:alert(1)', false],
    ['data:text/html,<script>1</script>', false],
    ['file:///etc/passwd', false],
    ['quillory://localhost/index.html', false],
    ['/relative/path', false],
  ])('%j → %s', (url, expected) => {
    expect(isExternalWebAddress(url)).toBe(expected);
  });
});

describe('externalUploadEndpoint', () => {
  it.each([
    ['http://127.0.0.1:8787/api', 'http://127.0.0.1:8787/api/external/upload'],
    ['https://x.org/api/v2/', 'https://x.org/api/v2/external/upload'],
    ['https://x.org/', 'https://x.org/api/external/upload'],
    ['api', 'api/api/external/upload'],
    ['', 'api/api/external/upload'],
  ])('%j → %j', (base, expected) => {
    expect(externalUploadEndpoint(base)).toBe(expected);
  });
});

describe('platformForUserAgent', () => {
  it.each([
    ['Mozilla/5.0 (Linux; Android 14; Pixel 8)', 'android'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 'windows'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)', 'macos'],
    ['Mozilla/5.0 (X11; Linux x86_64)', 'linuxDeb'],
    ['Mozilla/5.0 (X11; FreeBSD amd64)', 'windows'],
  ])('%s → %s', (agent, expected) => {
    expect(platformForUserAgent(agent)).toBe(expected);
  });
});
