// Reading the settings form into one value, and filling it from the settings. The reading is
// what the unsaved-changes check compares and what saving takes. The record's fields are read
// and filled through the rows their declarations name.

import { byId } from '../../dom';
import { checkedToolbarButtons } from '../../menus/toolbarButtonSettings';
import { readShortcutInputs } from '../../shortcuts';
import { SETTING_FIELDS, SETTING_KEYS, type FormRow, type SettingKey, type UserSettings } from '../record';

/** What a control holds: a checkbox's state, or the chosen radio's or option's value ('' for none). */
export type RowReading = string | boolean;

export interface FormReading {
  editorMode: string;
  language: string;
  /** Each record field with a row in the form, by field. */
  fields: Partial<Record<SettingKey, RowReading>>;
  toolbarButtons: string[];
  shortcuts: string[];
}

function form(): HTMLFormElement | null {
  return byId<HTMLFormElement>('settingsForm');
}

function radiosNamed(name: string): HTMLInputElement[] {
  return [...(form()?.querySelectorAll<HTMLInputElement>(`input[name="${name}"]`) ?? [])];
}

function checkedRadio(name: string): string {
  return radiosNamed(name).find((radio) => radio.checked)?.value ?? '';
}

function checkRadio(name: string, value: string): void {
  for (const radio of radiosNamed(name)) radio.checked = radio.value === value;
}

function readRow(row: FormRow): RowReading {
  switch (row.control) {
    case 'radios':
      return checkedRadio(row.name);
    case 'select':
      return byId<HTMLSelectElement>(row.id)?.value ?? '';
    case 'checkbox':
      return byId<HTMLInputElement>(row.id)?.checked === true;
  }
}

function fillRow(row: FormRow, value: unknown): void {
  switch (row.control) {
    case 'radios':
      checkRadio(row.name, String(value));
      return;
    case 'select': {
      const control = byId<HTMLSelectElement>(row.id);
      if (control) control.value = String(value);
      return;
    }
    case 'checkbox': {
      const box = byId<HTMLInputElement>(row.id);
      if (box) box.checked = value === true;
    }
  }
}

function rowOf(key: SettingKey): FormRow | null {
  return SETTING_FIELDS[key].row;
}

export function readForm(): FormReading {
  const fields: FormReading['fields'] = {};
  for (const key of SETTING_KEYS) {
    const row = rowOf(key);
    if (row) fields[key] = readRow(row);
  }
  return {
    editorMode: checkedRadio('editorMode'),
    language: checkedRadio('language'),
    fields,
    toolbarButtons: checkedToolbarButtons(),
    shortcuts: readShortcutInputs(),
  };
}

/** What the form shows for a settings record: every choice with its fallback when unset. */
export interface FormValues {
  editorMode: string;
  language: string;
  settings: Readonly<UserSettings>;
}

export function fillForm({ editorMode, language, settings }: FormValues): void {
  checkRadio('editorMode', editorMode);
  checkRadio('language', language);
  for (const key of SETTING_KEYS) {
    const row = rowOf(key);
    if (row) fillRow(row, settings[key] ?? SETTING_FIELDS[key].fallback);
  }
}

/**
 * The record the form describes. Fields the form does not hold are dropped; a field whose row is
 * hidden here keeps `current`'s value, and an unusable reading takes the field's fallback.
 */
export function recordFromForm(
  reading: FormReading,
  current: Readonly<UserSettings>,
  shortcuts: Record<string, string>,
  inDesktopProgram: boolean,
): UserSettings {
  const record: Record<string, unknown> = { toolbarButtons: reading.toolbarButtons, keyboardShortcuts: shortcuts };
  for (const key of SETTING_KEYS) {
    const row = rowOf(key);
    if (!row) continue;
    const hidden = row.control === 'checkbox' && row.desktopOnly === true && !inDesktopProgram;
    const field = SETTING_FIELDS[key] as { accept(value: unknown): unknown; fallback: unknown };
    record[key] = hidden ? current[key] : (field.accept(reading.fields[key]) ?? field.fallback);
  }
  return record as unknown as UserSettings;
}
