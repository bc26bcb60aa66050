import { describe, expect, it } from 'vitest';
import { copiedLink, displayName, isImageItem, mergeItems, sizeText, storedRecordName } from './items';

describe('attachment library items', () => {
  it.each([
    [0, '0 B'],
    [1, '1 B'],
    [1023, '1023 B'],
    [1024, '1 KB'],
    [1536, '1.5 KB'],
    [1234567, '1.18 MB'],
    [5 * 1024 ** 3, '5 GB'],
    [3 * 1024 ** 5, '3072 TB'],
  ])('%i bytes read %s', (bytes, expected) => {
    expect(sizeText(bytes)).toBe(expected);
  });

  it.each([
    [{ name: '123_photo.png' }, 'photo.png', '![photo.png](/uploads/x)'],
    [{ name: 'x.png', originalName: '42_a b.PNG' }, 'a b.PNG', '![a b.PNG](/uploads/x)'],
    [{ name: '2024report_final.pdf' }, '2024report_final.pdf', '[2024report\\_final.pdf](/uploads/x)'],
    [{ name: 'scan.bmp', type: 'image/bmp' }, 'scan.bmp', '[scan.bmp](/uploads/x)'],
  ])('%o is shown as %s and copied as %s', (fields, shown, copied) => {
    const item = { ...fields, url: '/uploads/x', size: 1 };
    expect(displayName(item)).toBe(shown);
    expect(copiedLink(item)).toBe(copied);
  });

  it.each([
    [{ name: 'a.SVG' }, true],
    [{ name: 'scan.bmp', type: 'image/bmp' }, true],
    [{ name: 'scan.bmp' }, false],
    [{ name: 'a.pdf', type: 'application/pdf' }, false],
  ])('%o is previewed as a picture: %s', (item, expected) => {
    expect(isImageItem(item)).toBe(expected);
  });

  it('merges the device list, the resource store and the service in that order', () => {
    const merged = mergeItems(
      [{ name: 'old.png', url: 'blob:old' }],
      [
        { url: 'local://7-a.png', data: new ArrayBuffer(4), contentType: 'image/png' },
        { url: 'https://q.example/uploads/cached.jpg', contentType: 'image/jpeg' },
      ],
      [{ name: 's.txt', url: '/uploads/s.txt', size: 9 }],
    );
    expect(merged.map((item) => [item.name, item.size, item.source ?? 'service'])).toEqual([
      ['old.png', 0, 'localStorage'],
      ['7-a.png', 4, 'indexedDB'],
      ['cached.jpg', 0, 'indexedDB'],
      ['s.txt', 9, 'service'],
    ]);
    expect(storedRecordName('')).toBe('file');
  });
});
