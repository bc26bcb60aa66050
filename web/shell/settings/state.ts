// The settings as one value that changes only through named changes. Pure: the store
// (store.ts) holds the current value and tells its subscribers.

import { SETTING_FIELDS, type SettingKey, type UserSettings } from './record';

export type SettingsChange =
  /** The record read at start-up; it is already what the device holds, so it is not written. */
  | { type: 'loaded'; record: UserSettings }
  /** The settings dialog's new record, replacing the old one whole. */
  | { type: 'saved'; record: UserSettings }
  /** One field set by a writer other than the dialog (the desktop program's association answer). */
  | { [K in SettingKey]: { type: 'set'; field: K; value: UserSettings[K] } }[SettingKey];

/** Answers the settings after `change`; a change that alters nothing answers `state` itself. */
export function applySettingsChange(state: UserSettings, change: SettingsChange): UserSettings {
  switch (change.type) {
    case 'loaded':
    case 'saved':
      return change.record === state ? state : Object.freeze({ ...change.record });
    case 'set': {
      // A value outside the field's set is refused: the record keeps what it held.
      const value = SETTING_FIELDS[change.field].accept(change.value);
      if (value === undefined || JSON.stringify(value) === JSON.stringify(state[change.field])) return state;
      return Object.freeze({ ...state, [change.field]: value });
    }
  }
}
