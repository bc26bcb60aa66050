// Office files are zip archives, and a small archive can unpack to gigabytes. Every entry the
// import reads is unpacked as a stream that stops once the whole file's budget is spent, so a
// zip bomb ends in a clear message instead of a frozen page; the sizes the archive declares are
// not trusted.

import type JSZip from 'jszip';
import { ImportError } from './importError';
import { IMPORT_LIMITS } from './limits';

export interface UnpackBudget {
  remaining: number;
}

export function unpackBudget(bytes: number = IMPORT_LIMITS.unpackedBytes): UnpackBudget {
  return { remaining: bytes };
}

/** JSZip's documented stream over one entry, which its type declarations leave out. */
interface EntryStream {
  on(event: 'data', listener: (chunk: Uint8Array) => void): EntryStream;
  on(event: 'error', listener: (error: Error) => void): EntryStream;
  on(event: 'end', listener: () => void): EntryStream;
  pause(): EntryStream;
  resume(): EntryStream;
}
type StreamingEntry = JSZip.JSZipObject & { internalStream(type: 'uint8array'): EntryStream };

let loadingZip: Promise<typeof JSZip> | null = null;

/** JSZip, fetched on first use: most sessions never import an Office file. */
function zipLibrary(): Promise<typeof JSZip> {
  loadingZip ??= import('jszip').then((module) => module.default);
  return loadingZip;
}

export async function openZip(bytes: ArrayBuffer): Promise<JSZip> {
  const library = await zipLibrary();
  try {
    return await library.loadAsync(bytes);
  } catch (error) {
    throw new ImportError('importNotZip', error);
  }
}

function joined(chunks: readonly Uint8Array[], size: number): Uint8Array {
  const whole = new Uint8Array(size);
  let offset = 0;
  for (const chunk of chunks) {
    whole.set(chunk, offset);
    offset += chunk.length;
  }
  return whole;
}

/** The entry's bytes, spending them from `budget`; passing the budget rejects. */
export function unpackEntry(entry: JSZip.JSZipObject, budget: UnpackBudget): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    const chunks: Uint8Array[] = [];
    let size = 0;
    const stream = (entry as StreamingEntry).internalStream('uint8array');
    stream
      .on('data', (chunk: Uint8Array) => {
        budget.remaining -= chunk.length;
        if (budget.remaining < 0) {
          stream.pause();
          reject(new ImportError('importTooLarge'));
          return;
        }
        chunks.push(chunk);
        size += chunk.length;
      })
      .on('error', (error: Error) => reject(new ImportError('importNotZip', error)))
      .on('end', () => resolve(joined(chunks, size)))
      .resume();
  });
}

export async function unpackText(entry: JSZip.JSZipObject, budget: UnpackBudget): Promise<string> {
  return new TextDecoder('utf-8').decode(await unpackEntry(entry, budget));
}

/** Unpacks every entry once, keeping nothing: proves the archive fits before a library unpacks it whole. */
export async function checkUnpackedSize(zip: JSZip, budget: UnpackBudget = unpackBudget()): Promise<void> {
  for (const entry of Object.values(zip.files)) if (!entry.dir) await unpackEntry(entry, budget);
}
