// Text files arrive in whatever encoding their editor used. UTF-8 (with or without a byte-order
// mark) is read as such; bytes that are not valid UTF-8 are most often GBK from an older Chinese
// editor, which GB18030 reads as a superset, so the user sees their text instead of mojibake.

export function decodeImportedText(bytes: Uint8Array): string {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder('gb18030').decode(bytes);
  }
}
