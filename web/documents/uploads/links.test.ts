import { describe, expect, it } from 'vitest';
import { absoluteAddress, attachmentLink, decodeDataUrl, firstLinkAddress, uploadedLinks } from './links';

describe('attachment links', () => {
  it.each([
    ['photo.PNG', '/uploads/1.png', '![photo.PNG](/uploads/1.png)'],
    ['a b.png', 'blob:x/a b.png', '![a b.png](blob:x/a%20b.png)'],
    ['notes.pdf', '/uploads/2.pdf', '[notes.pdf](/uploads/2.pdf)'],
    ['bmp.bmp', '/u/3.bmp', '![bmp.bmp](/u/3.bmp)'],
    // A hostile name stays link text: it cannot close the link or become markup.
    [
      'x](javascript:alert(1)) <img onerror=a>.png',
      '/u/(4).png',
      '![x\\](javascript:alert(1)) \\<img onerror=a\\>.png](/u/%284%29.png)',
    ],
    ['two\nlines.txt', '/u/5', '[two lines.txt](/u/5)'],
  ])('%s at %s', (name, address, expected) => {
    expect(attachmentLink(name, address)).toBe(expected);
  });

  it('names each link after its file when the service answers one address per file, else after the address', () => {
    expect(uploadedLinks([{ name: 'a b.png' }, { name: 'c.txt' }], ['/uploads/1.png', '/uploads/2.txt'])).toBe(
      '![a b.png](/uploads/1.png)\n[c.txt](/uploads/2.txt)',
    );
    expect(uploadedLinks([{ name: 'a.png' }], ['/uploads/1.png', '/uploads/x%20y.txt'])).toBe(
      '![1.png](/uploads/1.png)\n[x y.txt](/uploads/x%20y.txt)',
    );
  });

  it('reads the first address back and completes relative ones', () => {
    expect(firstLinkAddress('![a](/uploads/1.png)\n[b](/uploads/2)')).toBe('/uploads/1.png');
    expect(firstLinkAddress('nothing')).toBeNull();
    expect(absoluteAddress('/uploads/1.png', 'https://q.example/')).toBe('https://q.example/uploads/1.png');
    expect(absoluteAddress('uploads/1.png', 'https://q.example')).toBe('https://q.example/uploads/1.png');
    expect(absoluteAddress('HTTPS://cdn.example/1.png', 'https://q.example')).toBe('HTTPS://cdn.example/1.png');
  });

  it('decodes base64 data addresses only', () => {
    expect(decodeDataUrl('data:image/png;base64,AAEC')).toEqual({
      type: 'image/png',
      bytes: new Uint8Array([0, 1, 2]),
    });
    expect(decodeDataUrl('data:;base64,AA==')?.type).toBe('application/octet-stream');
    expect(decodeDataUrl('data:text/plain,hello')).toBeNull();
    expect(decodeDataUrl('data:image/png;base64,@@@')).toBeNull();
    expect(decodeDataUrl('https://x/1.png')).toBeNull();
  });
});
