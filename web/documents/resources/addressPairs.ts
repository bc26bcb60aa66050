// Which blob address shows which address, both ways, for the page's life: the loader records a
// pair whenever it makes a blob address of a stored resource (a device attachment's local
// address, or a picture's address the renderer swapped in the editor), and the document's save
// writes the address back, so no document keeps a blob address that dies with the page.

const blobOfLocal = new Map<string, string>();
const localOfBlob = new Map<string, string>();

export function registerUrlPair(localAddress: string, blobAddress: string): void {
  if (!localAddress || localAddress.startsWith('blob:') || !blobAddress.startsWith('blob:')) return;
  const previous = blobOfLocal.get(localAddress);
  // The superseded blob address keeps its pair: a document may still show it until it is saved.
  blobOfLocal.set(localAddress, blobAddress);
  localOfBlob.set(blobAddress, localAddress);
  if (previous && previous !== blobAddress) localOfBlob.set(previous, localAddress);
}

export function blobFor(localAddress: string): string | undefined {
  return blobOfLocal.get(localAddress);
}

export function localFor(blobAddress: string): string | undefined {
  return localOfBlob.get(blobAddress);
}
