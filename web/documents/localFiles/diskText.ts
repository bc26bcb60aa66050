// Reading an external local document's file as it is now: through the desktop program, or
// through the handle the browser's picker gave.

import { desktopBridge } from '../../bridge/hostBridge';
import { errorMessage } from '../../shell/errors';
import type { FileEntry } from '../library/entries';
import { diskMemory } from './diskMemory';

export const BROWSER_FILE_MODES: ReadonlySet<string> = new Set(['browser-fsa', 'browser-file']);

/** The file's text, the reason it could not be read, or null when the page has no way to it. */
export type DiskRead = { text: string } | { error: string } | null;

/** Whether the desktop program reads and writes this document's file. */
export function writesThroughHost(entry: FileEntry): boolean {
  return (
    !!desktopBridge() &&
    !!entry.localFilePath &&
    !BROWSER_FILE_MODES.has(entry.localFileMode ?? '') &&
    !entry.localFilePath.startsWith('browser://')
  );
}

export async function readDiskText(entry: FileEntry): Promise<DiskRead> {
  const bridge = desktopBridge();
  if (bridge && writesThroughHost(entry)) {
    try {
      const result = await bridge.readLocalFile(entry.localFilePath!);
      if (result?.success && typeof result.content === 'string') return { text: result.content };
      return { error: result?.error || 'read failed' };
    } catch (error) {
      return { error: errorMessage(error) };
    }
  }
  const handle = diskMemory.handle(entry.id);
  if (entry.localFileMode === 'browser-fsa' && handle) {
    try {
      return { text: await (await handle.getFile()).text() };
    } catch (error) {
      return { error: errorMessage(error) };
    }
  }
  return null;
}
