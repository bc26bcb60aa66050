import { describe, expect, it } from 'vitest';
import { blobsToLocal, localAddressesIn, newLocalAddress, replaceAddresses } from './localAddresses';

describe('local addresses in documents', () => {
  it('makes keys a link can hold', () => {
    expect(newLocalAddress('a.png', 5)).toBe('local://5-a.png');
    expect(newLocalAddress('a b (1).png', 5)).toBe('local://5-a%20b%20%281%29.png');
  });

  it('finds each local address inside parentheses once', () => {
    const text =
      '![a](local://1-a.png) [b](local://2-b.pdf) ![a](local://1-a.png) `local://3-x` <img src="local://4-y">';
    expect(localAddressesIn(text)).toEqual(['local://1-a.png', 'local://2-b.pdf']);
  });

  it('writes known blob addresses back and leaves unknown ones', () => {
    const pairs = new Map([['blob:http://p/1', 'local://1-a.png']]);
    const text = '![a](blob:http://p/1) ![b](blob:http://p/2) ![a](blob:http://p/1)';
    expect(blobsToLocal(text, (blob) => pairs.get(blob))).toBe(
      '![a](local://1-a.png) ![b](blob:http://p/2) ![a](local://1-a.png)',
    );
    expect(replaceAddresses('(local://1-a.png) (local://1-a.png)', new Map([['local://1-a.png', 'blob:x']]))).toBe(
      '(blob:x) (blob:x)',
    );
  });
});
