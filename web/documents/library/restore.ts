// Reading the library from the device at start-up, moving an earlier version's local-storage
// library into IndexedDB once.

import { applyLeaveSnapshot } from './leaveSnapshot';
import { showTopNoticeBanner } from '../../shell/startup/topNotice';
import { isDesktopProgram } from '../../bridge/shellInterface';
import { errorMessage } from '../../shell/errors';
import { text } from '../../shell/i18n/lookup';
import { readStored, removeStored, writeStored } from '../../shell/storage';
import { STORAGE_KEYS } from '../../shell/storageKeys';
import { readLibrary, storeMigratedLibrary, wasMigrated } from './database';
import { readLegacyLibrary } from './legacyLibrary';
import { startPersisting } from './persistence';
import { dispatch, libraryState } from './store';

/** Problems with the device's copy stay in view until the user closes the notice. */
function tell(message: string): void {
  showTopNoticeBanner('network-error', message, 'fas fa-exclamation-triangle');
  console.error(`[library] ${message}`);
}

/**
 * Moves the library an earlier version kept in local storage into IndexedDB, once. The old keys
 * are removed only after the new copy has committed; a value that is not a list is kept aside
 * under its own key for the user.
 */
async function migrateLegacyLibrary(): Promise<void> {
  if (await wasMigrated()) return;
  const legacy = readLegacyLibrary(
    readStored(STORAGE_KEYS.legacyLibrary),
    readStored(STORAGE_KEYS.legacyPendingSync),
    isDesktopProgram(),
  );
  if (legacy.kind === 'damaged') {
    writeStored(STORAGE_KEYS.unreadableLibrary, legacy.text);
    if (readStored(STORAGE_KEYS.unreadableLibrary) !== legacy.text)
      throw new Error('the unreadable library could not be kept aside');
    tell(text('libraryUnreadableKeptAside', '本地文档库无法读取，已原样保留在 vditor_files_unreadable 中'));
  }
  const entries = legacy.kind === 'library' ? legacy.entries : [];
  const pending = legacy.kind === 'library' ? legacy.pending : {};
  const unreadable = legacy.kind === 'library' ? legacy.unreadable : [];
  await storeMigratedLibrary(entries, pending, unreadable, libraryState().user?.username ?? null);
  removeStored(STORAGE_KEYS.legacyLibrary);
  removeStored(STORAGE_KEYS.legacyPendingSync);
}

/** The library the earlier version kept, read-only, for a page whose IndexedDB is refused. */
function legacyLibraryInMemory(): void {
  const legacy = readLegacyLibrary(
    readStored(STORAGE_KEYS.legacyLibrary),
    readStored(STORAGE_KEYS.legacyPendingSync),
    isDesktopProgram(),
  );
  if (legacy.kind !== 'library') return;
  dispatch({
    type: 'restore',
    stored: {
      files: legacy.entries,
      synced: {},
      syncedAt: {},
      pending: legacy.pending,
      deletions: {},
      syncAccount: libraryState().user?.username ?? null,
    },
  });
}

/**
 * A browser may drop a site's storage when it runs short of space; asking to keep it makes the
 * library as durable as the browser allows. The desktop program's storage is its own already.
 */
function askToKeepStorage(): void {
  if (isDesktopProgram() || typeof navigator.storage?.persist !== 'function') return;
  navigator.storage
    .persist()
    .catch((error: unknown) => console.warn('[library] persistent storage was not granted:', error));
}

let restoring: Promise<void> | null = null;

/**
 * Reads the library from the device into the store and starts keeping it there; once per page.
 * When the browser refuses IndexedDB (private mode), the page still starts, with the library in
 * memory only, says so, and never writes over what an earlier version kept.
 */
export function restoreLibrary(): Promise<void> {
  restoring ??= (async () => {
    try {
      await migrateLegacyLibrary();
      const { stored, positions, unreadable } = await readLibrary(isDesktopProgram());
      dispatch({ type: 'restore', stored });
      startPersisting(libraryState(), positions);
      applyLeaveSnapshot();
      askToKeepStorage();
      if (unreadable > 0)
        tell(
          text('libraryRecordsKeptAside', '有 {count} 条文档记录无法读取，已另行保留').replace(
            '{count}',
            String(unreadable),
          ),
        );
    } catch (error) {
      tell(`${text('libraryUnavailable', '无法在本设备上保存文档库，本次修改只保留在页面中：')}${errorMessage(error)}`);
      legacyLibraryInMemory();
    }
  })();
  return restoring;
}
