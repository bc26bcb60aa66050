// The engine answers UTF-8 byte offsets; the page works in UTF-16 string indices.

function utf8Length(codePoint: number): number {
  if (codePoint <= 0x7f) return 1;
  if (codePoint <= 0x7ff) return 2;
  if (codePoint <= 0xffff) return 3;
  return 4;
}

/**
 * A converter for one text. Offsets asked in ascending order (as the engine lists its hits)
 * continue from the previous position, so converting every hit of a long document stays linear.
 */
export function byteOffsetConverter(text: string): (byteOffset: number) => number {
  let index = 0;
  let bytes = 0;
  return (byteOffset) => {
    const target = Number.isFinite(byteOffset) ? Math.max(0, byteOffset) : 0;
    if (target < bytes) {
      index = 0;
      bytes = 0;
    }
    while (index < text.length) {
      const codePoint = text.codePointAt(index)!;
      const length = utf8Length(codePoint);
      if (bytes + length > target) break;
      bytes += length;
      index += codePoint > 0xffff ? 2 : 1;
    }
    return index;
  };
}

/** The string index of a UTF-8 byte offset; an offset inside a character stops before it. */
export function byteOffsetToCharIndex(text: string, byteOffset: number): number {
  return byteOffsetConverter(text)(byteOffset);
}

/** The text around [start, end), widened by `radius` on each side and clamped to the text. */
export function charWindow(text: string, start: number, end: number, radius: number): string {
  const from = Math.min(Math.max(0, start), text.length);
  const to = Math.min(Math.max(from, end), text.length);
  return text.slice(Math.max(0, from - radius), Math.min(text.length, to + radius));
}
