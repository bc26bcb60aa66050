// The settings dialog: opening with a snapshot of the form, closing (asking first when the form
// changed), and saving with validation.

import { desktopBridge } from '../../../bridge/hostBridge';
import { isDesktopProgram } from '../../../bridge/shellInterface';
import { openDialog, type Dialog } from '../../dialogs/dialog';
import { byId } from '../../dom';
import { applyFontSize } from '../../editor/fontSize';
import { switchEditorMode } from '../../editor/instance';
import { applyTranslations } from '../../i18n/applyTranslations';
import { text } from '../../i18n/lookup';
import { customAlert, customConfirm, showMessage } from '../../messages';
import { renderToolbarButtonSettings } from '../../menus/toolbarButtonSettings';
import { collectShortcutSettings, renderShortcutSettings } from '../../shortcuts/settingsRows';
import { isEditorMode, storedEditorMode, storeEditorMode } from '../../editor/modes';
import { nightModeOfTheme } from '../../theme/nightMode';
import { setDebugMode } from '../debugConsole';
import { applyInterfaceMode } from '../interfaceMode';
import {
  FILE_OPENINGS,
  FONT_SIZES,
  isValidToolbarButtonCount,
  SLASH_ACTIVATION_KEYS,
  SORTINGS,
  STORAGE_LOCATIONS,
  THEME_MODES,
  UI_MODES,
  type UserSettings,
} from '../record';
import { settingsApplied, storeUserSettings } from '../store';
import { fillForm, readForm, type FormReading } from './form';

const COLLAPSIBLES = [
  'slashCommandDetails',
  'keyboardShortcutsDetails',
  'toolbarButtonsDetails',
  'storageManagementDetails',
];

let snapshot: string | null = null;
let closing = false;
let saving = false;
let dialog: Dialog<void> | null = null;

function hide(): void {
  snapshot = null;
  dialog?.close();
}

/** Fills and shows the dialog; while it is shown, asking again changes nothing the user typed. */
export function showSettingsDialog(): void {
  const overlay = byId('settingsModalOverlay');
  if (!overlay || dialog) return;
  fillForm({
    editorMode: storedEditorMode(),
    language: window.i18n?.getLanguage() ?? 'zh',
    settings: window.userSettings,
  });
  const association = byId('mdAssociationSetting');
  if (association) association.style.display = isDesktopProgram() ? '' : 'none';
  renderToolbarButtonSettings();
  renderShortcutSettings();
  for (const id of COLLAPSIBLES) byId<HTMLDetailsElement>(id)?.removeAttribute('open');
  const usage = byId('storageUsagePanel');
  if (usage) usage.style.display = 'none';
  snapshot = JSON.stringify(readForm());
  dialog = openDialog<void>(overlay, {
    dismissValue: undefined,
    closeButtons: [byId('cancelSettingsBtn')],
    onDismiss: () => void requestCloseSettings(),
  });
  void dialog.result.then(() => {
    dialog = null;
  });
}

function changed(): boolean {
  return snapshot !== null && JSON.stringify(readForm()) !== snapshot;
}

/** The close button, a click beside the panel and Escape: asks first when something changed. */
export async function requestCloseSettings(): Promise<void> {
  if (!dialog || closing) return;
  closing = true;
  try {
    if (!changed()) {
      hide();
      return;
    }
    const save = await customConfirm(text('settingsUnsavedSaveConfirm', '设置已修改，是否保存后关闭？'), {
      title: text('settings', '设置'),
      cancelText: text('settingsDontSave', '不保存'),
      confirmText: text('save', '保存'),
      dismissible: false,
    });
    if (save) await saveSettings();
    else hide();
  } finally {
    closing = false;
  }
}

function oneOf<T extends string>(choices: readonly T[], value: string, fallback: T): T {
  return (choices as readonly string[]).includes(value) ? (value as T) : fallback;
}

/** The new record from the form; fields the form does not hold are dropped. */
function recordFromForm(form: FormReading, shortcuts: Record<string, string>): UserSettings {
  return {
    themeMode: oneOf(THEME_MODES, form.themeMode, 'system'),
    uiMode: oneOf(UI_MODES, form.uiMode, 'auto'),
    fontSize: oneOf(FONT_SIZES, form.fontSize, '16px'),
    showOutline: form.showOutline,
    enableDebugMode: form.enableDebugMode,
    enableSlashCommand: form.enableSlashCommand,
    slashCommandActivationKey: oneOf(SLASH_ACTIVATION_KEYS, form.slashCommandActivationKey, 'Tab'),
    mdFileAssociationEnabled: isDesktopProgram()
      ? form.mdFileAssociationEnabled
      : window.userSettings.mdFileAssociationEnabled,
    allowPlantUmlServer: form.allowPlantUmlServer,
    allowMediaEmbeds: form.allowMediaEmbeds,
    defaultFileOpening: oneOf(FILE_OPENINGS, form.defaultFileOpening, 'lastEdited'),
    toolbarButtons: form.toolbarButtons,
    keyboardShortcuts: shortcuts,
    storageLocation: oneOf(STORAGE_LOCATIONS, form.storageLocation, 'cloud'),
    defaultSorting: oneOf(SORTINGS, form.defaultSorting, 'modifiedTime'),
  };
}

/** Re-creates the editor in the chosen mode; without an editor the choice waits for its creation. */
function applyEditorMode(mode: string): void {
  if (mode === storedEditorMode() || !isEditorMode(mode)) return;
  if (!window.vditor) {
    storeEditorMode(mode);
    return;
  }
  try {
    switchEditorMode(mode);
  } catch (error) {
    console.error('Failed to switch the editor mode:', error);
  }
}

async function persistAssociation(enabled: boolean): Promise<void> {
  const bridge = desktopBridge();
  if (!bridge) return;
  try {
    await bridge.setMdAssociationEnabled(enabled);
  } catch (error) {
    console.error('Failed to persist md association setting:', error);
  }
}

/** The Save button. Invalid shortcuts or a toolbar of the wrong size keep the dialog open. */
export async function saveSettings(): Promise<void> {
  if (saving) return;
  saving = true;
  try {
    await save();
  } finally {
    saving = false;
  }
}

/** The record the form describes, or null after telling the user what keeps it from saving. */
async function validRecord(form: FormReading): Promise<UserSettings | null> {
  const shortcuts = await collectShortcutSettings();
  if (!shortcuts) return null;
  if (!isValidToolbarButtonCount(form.toolbarButtons.length)) {
    await customAlert(text('buttonCountError', '底部工具栏按钮数量必须在 5 到 7 个之间'));
    return null;
  }
  return recordFromForm(form, shortcuts);
}

/** What a save changes on the running page when it needs no reload. */
function applyWithoutReload(record: UserSettings): void {
  applyTranslations();
  applyInterfaceMode(record);
  void setDebugMode(record.enableDebugMode, true);
  settingsApplied(record);
  hide();
  showMessage(text('settingsSaved', '设置已保存'), 'success');
}

async function save(): Promise<void> {
  const form = readForm();
  // The editor mode applies at once, like a choice in the editor's own menu.
  applyEditorMode(form.editorMode);
  const languageChanged = !!form.language && form.language !== window.i18n?.getLanguage();
  const record = await validRecord(form);
  if (!record) return;

  const outlineChanged = record.showOutline !== (window.userSettings.showOutline === true);
  const renderersChanged =
    record.allowPlantUmlServer !== (window.userSettings.allowPlantUmlServer === true) ||
    record.allowMediaEmbeds !== (window.userSettings.allowMediaEmbeds === true);
  storeUserSettings(record);
  // Awaited: a reload below must not cut the desktop program's write short.
  if (isDesktopProgram()) await persistAssociation(record.mdFileAssociationEnabled);
  applyFontSize(record.fontSize);

  const night = nightModeOfTheme(record.themeMode);
  const nightChanged = night !== (window.nightMode === true);
  window.nightMode = night;
  if (languageChanged) window.i18n?.setLanguage(form.language);
  // Night mode, language, outline and the renderers are set when the page and the editor are
  // built, and a document already drawn keeps what it showed until it is drawn again.
  if (nightChanged || languageChanged || outlineChanged || renderersChanged) {
    snapshot = null;
    window.location.reload();
    return;
  }
  applyWithoutReload(record);
}

let bound = false;

export function bindSettingsDialog(): void {
  if (bound) return;
  bound = true;
  byId('saveSettingsBtn')?.addEventListener('click', () => void saveSettings());
}
