// The settings dialog: opening with a snapshot of the form, closing (asking first when the form
// changed), and saving with validation.

import { desktopBridge } from '../../../bridge/hostBridge';
import { isDesktopProgram } from '../../../bridge/shellInterface';
import { openDialog, type Dialog } from '../../dialogs/dialog';
import { byId } from '../../dom';
import { applyFontSize } from '../../editor/fontSize';
import { hasEditor } from '../../editor/component';
import { switchEditorMode } from '../../editor/instance';
import { applyTranslations } from '../../i18n/applyTranslations';
import { text } from '../../i18n/lookup';
import { customAlert, customConfirm, showMessage } from '../../messages';
import { renderToolbarButtonSettings } from '../../menus/toolbarButtonSettings';
import { collectShortcutSettings, renderShortcutSettings } from '../../shortcuts/settingsRows';
import { isEditorMode, storedEditorMode, storeEditorMode } from '../../editor/modes';
import { isNightMode, nightModeOfTheme } from '../../theme/nightMode';
import { setDebugMode } from '../debugConsole';
import { applyInterfaceMode } from '../interfaceMode';
import { isValidToolbarButtonCount, needsReload, type UserSettings } from '../record';
import { dispatchSettings, settingsState } from '../store';
import { fillForm, readForm, recordFromForm, type FormReading } from './form';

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
    settings: settingsState(),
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

/** Re-creates the editor in the chosen mode; without an editor the choice waits for its creation. */
function applyEditorMode(mode: string): void {
  if (mode === storedEditorMode() || !isEditorMode(mode)) return;
  if (!hasEditor()) {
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
  return recordFromForm(form, settingsState(), shortcuts, isDesktopProgram());
}

async function save(): Promise<void> {
  const form = readForm();
  // The editor mode applies at once, like a choice in the editor's own menu.
  applyEditorMode(form.editorMode);
  const languageChanged = !!form.language && form.language !== window.i18n?.getLanguage();
  const record = await validRecord(form);
  if (!record) return;

  const reload =
    needsReload(settingsState(), record) || languageChanged || nightModeOfTheme(record.themeMode) !== isNightMode();
  if (!reload) {
    // Before the record is dispatched: the menus and toolbars its subscribers redraw follow both.
    applyTranslations();
    applyInterfaceMode(record);
  }
  dispatchSettings({ type: 'saved', record });
  // Awaited: a reload below must not cut the desktop program's write short.
  if (isDesktopProgram()) await persistAssociation(record.mdFileAssociationEnabled);
  applyFontSize(record.fontSize);
  if (languageChanged) window.i18n?.setLanguage(form.language);
  // Night mode, language, outline and the renderers are set when the page and the editor are
  // built, and a document already drawn keeps what it showed until it is drawn again.
  if (reload) {
    snapshot = null;
    window.location.reload();
    return;
  }
  void setDebugMode(record.enableDebugMode, true);
  hide();
  showMessage(text('settingsSaved', '设置已保存'), 'success');
}

let bound = false;

export function bindSettingsDialog(): void {
  if (bound) return;
  bound = true;
  byId('saveSettingsBtn')?.addEventListener('click', () => void saveSettings());
}
