// The Markdown an attachment becomes in a document. Names and addresses come from outside (a
// file's name, the service's answer), so both are written so that they cannot end the link
// early or turn into markup: the name is escaped as link text, the address keeps no blank,
// parenthesis or angle bracket.

const IMAGE_NAME = /\.(jpe?g|png|gif|bmp|webp|svg)$/i;

export function isImageName(name: string): boolean {
  return IMAGE_NAME.test(name);
}

/** `name` as link text: Markdown's own characters escaped, line breaks and controls as blanks. */
export function linkText(name: string): string {
  // eslint-disable-next-line no-control-regex
  return name.replace(/[\u0000-\u001f\u007f]+/g, ' ').replace(/[\\[\]<>`*_!]/g, (character) => `\\${character}`);
}

/** `address` as a link destination: blanks URI-encoded, and what would close the link too. */
export function linkAddress(address: string): string {
  const encoded = /\s/.test(address) ? encodeURI(address) : address;
  return encoded.replace(/[()<>]/g, (character) => `%${character.charCodeAt(0).toString(16).toUpperCase()}`);
}

/** An image for picture names, else a plain link. */
export function attachmentLink(
  name: string,
  address: string,
  imageName: (name: string) => boolean = isImageName,
): string {
  return `${imageName(name) ? '!' : ''}[${linkText(name)}](${linkAddress(address)})`;
}

/** The last path segment of an address, decoded when it can be. */
export function lastSegment(address: string): string {
  const path = address.split(/[?#]/)[0] ?? '';
  const segment = path.slice(path.lastIndexOf('/') + 1);
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

/**
 * The links of an upload's answer. The service answers one address per file in the order they
 * were sent, so each link is named after its file; an answer of another length falls back to
 * the addresses' own names.
 */
export function uploadedLinks(files: readonly { name: string }[], urls: readonly string[]): string {
  const named = urls.length === files.length;
  return urls.map((url, index) => attachmentLink(named ? files[index]!.name : lastSegment(url), url)).join('\n');
}

/** The address of the first link in `links`: the text between its first "(" and ")". */
export function firstLinkAddress(links: string): string | null {
  const match = /\(([^)]*)\)/.exec(links);
  return match ? match[1]! : null;
}

/** An address the service answered, made absolute against the service's origin. */
export function absoluteAddress(address: string, origin: string): string {
  if (/^https?:\/\//i.test(address)) return address;
  return `${origin.replace(/\/+$/, '')}${address.startsWith('/') ? '' : '/'}${address}`;
}

/** A data address's bytes and type; null for anything that is not a base64 data address. */
export function decodeDataUrl(dataUrl: string): { type: string; bytes: Uint8Array<ArrayBuffer> } | null {
  const match = /^data:([^;,]*)(?:;[^;,]*)*;base64,([A-Za-z0-9+/=\s]*)$/.exec(dataUrl);
  if (!match) return null;
  try {
    const binary = atob(match[2]!.replace(/\s+/g, ''));
    const bytes = Uint8Array.from(binary, (character) => character.charCodeAt(0));
    return { type: match[1] || 'application/octet-stream', bytes };
  } catch {
    return null;
  }
}
