import { describe, expect, it } from 'vitest';
import { byteOffsetConverter, byteOffsetToCharIndex, charWindow } from './offsets';

/** The slow, obviously correct answer: encode growing prefixes until they pass the offset. */
function referenceIndex(text: string, byteOffset: number): number {
  const encoder = new TextEncoder();
  const units = [...text];
  let index = 0;
  let bytes = 0;
  for (const character of units) {
    const length = encoder.encode(character).length;
    if (bytes + length > byteOffset) break;
    bytes += length;
    index += character.length;
  }
  return index;
}

describe('byteOffsetToCharIndex', () => {
  it.each([
    ['abc', 2, 2],
    ['中文abc', 6, 2],
    ['中文abc', 7, 3],
    ['中文abc', 4, 1],
    ['😀a', 4, 2],
    ['😀a', 5, 3],
    ['😀a', 3, 0],
    ['é', 1, 0],
    ['abc', 99, 3],
    ['abc', -5, 0],
    ['abc', Number.NaN, 0],
  ])('%j at byte %d → index %d', (text, byteOffset, expected) => {
    expect(byteOffsetToCharIndex(text, byteOffset)).toBe(expected);
  });

  it('agrees with the UTF-8 encoder on mixed text, in any order of offsets', () => {
    const text = 'a中😀\u00e9b文\ud83c\udf89c\u0301 end';
    const total = new TextEncoder().encode(text).length;
    const convert = byteOffsetConverter(text);
    const offsets = [...Array(total + 2).keys(), 7, 3, 0, total];
    for (const offset of offsets) {
      expect(convert(offset), `offset ${offset}`).toBe(referenceIndex(text, offset));
    }
  });
});

describe('charWindow', () => {
  it.each([
    ['0123456789', 4, 6, 2, '234567'],
    ['0123456789', -3, 2, 1, '012'],
    ['0123456789', 8, 3, 30, '0123456789'],
    ['0123456789', 20, 25, 1, '9'],
  ])('%j [%d, %d) ± %d → %j', (text, start, end, radius, expected) => {
    expect(charWindow(text, start, end, radius)).toBe(expected);
  });
});
