// Reading the settings form into one value, and filling it from the settings. The reading is
// what the unsaved-changes check compares and what saving takes.

import { byId } from '../../dom';
import { checkedToolbarButtons } from '../../menus/toolbarButtonSettings';
import { readShortcutInputs } from '../../shortcuts';
import type { UserSettings } from '../record';

export interface FormReading {
  editorMode: string;
  themeMode: string;
  uiMode: string;
  language: string;
  fontSize: string;
  showOutline: boolean;
  enableDebugMode: boolean;
  enableSlashCommand: boolean;
  slashCommandActivationKey: string;
  storageLocation: string;
  defaultFileOpening: string;
  defaultSorting: string;
  mdFileAssociationEnabled: boolean;
  allowPlantUmlServer: boolean;
  allowMediaEmbeds: boolean;
  toolbarButtons: string[];
  shortcuts: string[];
}

function form(): HTMLFormElement | null {
  return byId<HTMLFormElement>('settingsForm');
}

function checkedRadio(name: string): string {
  return form()?.querySelector<HTMLInputElement>(`input[name="${name}"]:checked`)?.value ?? '';
}

function checkRadio(name: string, value: string): void {
  form()
    ?.querySelectorAll<HTMLInputElement>(`input[name="${name}"]`)
    .forEach((radio) => {
      radio.checked = radio.value === value;
    });
}

function isChecked(id: string): boolean {
  return byId<HTMLInputElement>(id)?.checked === true;
}

function setChecked(id: string, checked: boolean): void {
  const box = byId<HTMLInputElement>(id);
  if (box) box.checked = checked;
}

function selected(id: string): string {
  return byId<HTMLSelectElement>(id)?.value ?? '';
}

function select(id: string, value: string): void {
  const control = byId<HTMLSelectElement>(id);
  if (control) control.value = value;
}

export function readForm(): FormReading {
  return {
    editorMode: checkedRadio('editorMode'),
    themeMode: checkedRadio('themeMode'),
    uiMode: checkedRadio('uiMode'),
    language: checkedRadio('language'),
    fontSize: selected('fontSizeSelect'),
    showOutline: isChecked('showOutlineCheckbox'),
    enableDebugMode: isChecked('debugModeCheckbox'),
    enableSlashCommand: isChecked('slashCommandEnabledCheckbox'),
    slashCommandActivationKey: selected('slashCommandActivationKeySelect'),
    storageLocation: checkedRadio('storageLocation'),
    defaultFileOpening: checkedRadio('defaultFileOpening'),
    defaultSorting: checkedRadio('defaultSorting'),
    mdFileAssociationEnabled: isChecked('mdAssociationCheckbox'),
    allowPlantUmlServer: isChecked('plantUmlServerCheckbox'),
    allowMediaEmbeds: isChecked('mediaEmbedsCheckbox'),
    toolbarButtons: checkedToolbarButtons(),
    shortcuts: readShortcutInputs(),
  };
}

/** What the form shows for a settings record: every choice with its default when unset. */
export interface FormValues {
  editorMode: string;
  language: string;
  settings: UserSettings;
}

export function fillForm({ editorMode, language, settings }: FormValues): void {
  checkRadio('editorMode', editorMode);
  checkRadio('themeMode', settings.themeMode || 'system');
  checkRadio('uiMode', settings.uiMode || 'auto');
  checkRadio('language', language);
  checkRadio('storageLocation', settings.storageLocation || 'cloud');
  checkRadio('defaultFileOpening', settings.defaultFileOpening || 'lastEdited');
  checkRadio('defaultSorting', settings.defaultSorting || 'modifiedTime');
  select('fontSizeSelect', settings.fontSize || '16px');
  setChecked('showOutlineCheckbox', settings.showOutline === true);
  setChecked('debugModeCheckbox', settings.enableDebugMode === true);
  setChecked('slashCommandEnabledCheckbox', settings.enableSlashCommand !== false);
  select('slashCommandActivationKeySelect', settings.slashCommandActivationKey || 'Tab');
  setChecked('mdAssociationCheckbox', settings.mdFileAssociationEnabled !== false);
  setChecked('plantUmlServerCheckbox', settings.allowPlantUmlServer === true);
  setChecked('mediaEmbedsCheckbox', settings.allowMediaEmbeds === true);
}
