// The one owner of the settings. Every change goes through `dispatch`; writing the record to the
// device is one subscriber, and the parts that draw from the settings are the others.

import { pageCommands } from '../features/installed';
import { defaultToolbarButtons } from '../menus/toolbarCatalogue';
import { readStoredJson, writeStored } from '../storage';
import { STORAGE_KEYS } from '../storageKeys';
import { completeSettings, type UserSettings } from './record';
import { createStateOwner, type StateListener } from '../stateOwner';
import { applySettingsChange, type SettingsChange } from './state';

export type SettingsListener = StateListener<UserSettings, SettingsChange>;

// Until start-up reads the device's record, every field has its default; the toolbar's comes
// from the feature registry, installed before that reading.
const owner = createStateOwner<Readonly<UserSettings>, SettingsChange>(
  'settings',
  Object.freeze(completeSettings(null, [])),
  applySettingsChange,
);

export const settingsState = owner.read;
export const dispatchSettings = owner.dispatch;
export const subscribeSettings = owner.subscribe;

/** Calls `listener` after a record the settings dialog saved took effect; answers the unsubscribe. */
export function onSettingsApplied(listener: (record: UserSettings) => void): () => void {
  return subscribeSettings((next, _previous, change) => {
    if (change.type === 'saved') listener(next);
  });
}

/** The device's record, completed; damaged JSON starts from the defaults instead of stopping the page. */
export function readStoredSettings(): UserSettings {
  return completeSettings(
    readStoredJson<unknown>(STORAGE_KEYS.settings, null, () => true),
    defaultToolbarButtons(pageCommands()),
  );
}

// Every change but the start-up reading is written back whole, unknown fields included.
subscribeSettings((next, _previous, change) => {
  if (change.type !== 'loaded') writeStored(STORAGE_KEYS.settings, JSON.stringify(next));
});
