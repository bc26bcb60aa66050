// The settings record in local storage, published as window.userSettings, and the news that a
// saved record took effect, for the parts that draw from it (menus, shortcuts, the file list).

import { defaultToolbarButtonIds } from '../menus/toolbarButtonSettings';
import { readStoredJson, writeStored } from '../storage';
import { completeSettings, SETTINGS_STORAGE_KEY, type UserSettings } from './record';

/** Reads the stored record; damaged JSON starts from the defaults instead of stopping the page. */
export function loadUserSettings(): UserSettings {
  return completeSettings(
    readStoredJson<unknown>(SETTINGS_STORAGE_KEY, null, () => true),
    defaultToolbarButtonIds(),
  );
}

/** Makes the record current and writes it whole. */
export function storeUserSettings(record: UserSettings): void {
  window.userSettings = record;
  writeStored(SETTINGS_STORAGE_KEY, JSON.stringify(record));
}

const appliedListeners = new Set<(record: UserSettings) => void>();

/** Calls `listener` after a saved record took effect on the running page; answers the unsubscribe. */
export function onSettingsApplied(listener: (record: UserSettings) => void): () => void {
  appliedListeners.add(listener);
  return () => appliedListeners.delete(listener);
}

export function settingsApplied(record: UserSettings): void {
  for (const listener of [...appliedListeners]) listener(record);
}
