// LocalImageManager: documents keep "local://" addresses of attachments kept on the device; the
// editor shows blob addresses of their bytes. Opening a document turns the first into the
// second, saving turns them (and any other address the loader showed through a blob address)
// back, so a saved document never holds an address that dies with the page.

import { blobFor, localFor, registerUrlPair } from './addressPairs';
import { blobsToLocal, localAddressesIn, replaceAddresses } from './localAddresses';
import { ResourceLoader } from './resourceLoader';

/** The text with every local address it can show replaced by a blob address. */
async function convertLocalToBlob(text: string): Promise<string> {
  const replacements = new Map<string, string>();
  for (const local of localAddressesIn(text)) {
    try {
      const blob = blobFor(local) ?? (await ResourceLoader.getLocalBlobUrl(local));
      if (blob) replacements.set(local, blob);
    } catch (error) {
      console.error('Failed to convert local to blob:', error);
    }
  }
  return replaceAddresses(text, replacements);
}

/** The text with the local addresses whose blob address is already known replaced; synchronous. */
function convertKnownLocalToBlob(text: string): string {
  const replacements = new Map<string, string>();
  for (const local of localAddressesIn(text)) {
    const blob = blobFor(local);
    if (blob) replacements.set(local, blob);
  }
  return replaceAddresses(text, replacements);
}

function convertBlobToLocal(text: string): string {
  return blobsToLocal(text, localFor);
}

export const LocalImageManager = {
  convertLocalToBlob,
  convertKnownLocalToBlob,
  convertBlobToLocal,
  registerUrlPair,
  hasLocalAddresses: (text: string) => localAddressesIn(text).length > 0,
};
