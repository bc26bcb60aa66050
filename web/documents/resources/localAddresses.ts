// Local addresses ("local://…", the resource store's keys of attachments kept on the device) in
// document text, and their exchange for the blob addresses the editor shows. Pure text work.

/** A new key for a file kept on the device; the name keeps no character that ends a link. */
export function newLocalAddress(name: string, now: number): string {
  const safeName = name.replace(
    /[\s()<>]/g,
    (character) => `%${character.charCodeAt(0).toString(16).toUpperCase().padStart(2, '0')}`,
  );
  return `local://${now}-${safeName}`;
}

/** Every distinct local address written inside parentheses, in order of appearance. */
export function localAddressesIn(text: string): string[] {
  const found = new Set<string>();
  for (const match of text.matchAll(/\((local:\/\/[^)]*)\)/g)) found.add(match[1]!);
  return [...found];
}

/** Every occurrence of each address of `replacements` replaced by its new address. */
export function replaceAddresses(text: string, replacements: ReadonlyMap<string, string>): string {
  let result = text;
  for (const [from, to] of replacements) if (from && from !== to) result = result.split(from).join(to);
  return result;
}

/** Blob addresses inside parentheses whose local address is known written back as that address. */
export function blobsToLocal(text: string, localOf: (blob: string) => string | undefined): string {
  return text.replace(/\((blob:[^)\s]*)\)/g, (whole, blob: string) => {
    const local = localOf(blob);
    return local ? `(${local})` : whole;
  });
}
