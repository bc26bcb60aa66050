// The settings record in local storage, published as window.userSettings.

import { DEFAULT_TOOLBAR_BUTTONS } from '../menus/toolbarCatalogue';
import { readStoredJson, writeStored } from '../storage';
import { completeSettings, SETTINGS_STORAGE_KEY, type UserSettings } from './record';

/** Reads the stored record; damaged JSON starts from the defaults instead of stopping the page. */
export function loadUserSettings(): UserSettings {
  return completeSettings(readStoredJson<unknown>(SETTINGS_STORAGE_KEY, null, () => true), DEFAULT_TOOLBAR_BUTTONS);
}

/** Makes the record current and writes it whole. */
export function storeUserSettings(record: UserSettings): void {
  window.userSettings = record;
  writeStored(SETTINGS_STORAGE_KEY, JSON.stringify(record));
}
