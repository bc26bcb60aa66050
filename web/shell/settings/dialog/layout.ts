// The settings dialog's form, built from a table of its four sections. Every label carries its
// dictionary key, so the translation pass renews the dialog with the rest of the page.

import { byId, el } from '../../dom';
import type { DictionaryKey } from '../../i18n';
import { label } from '../../i18n/lookup';
import { FONT_SIZES } from '../record';

type Choice = readonly [value: string, textKey: DictionaryKey];

function translated<K extends 'span' | 'h4' | 'p' | 'summary' | 'div'>(
  tag: K,
  textKey: DictionaryKey,
  className?: string,
) {
  return el(tag, { text: label(textKey), attrs: { 'data-i18n': textKey }, ...(className && { className }) });
}

function field(labelKey: DictionaryKey, control: Node): HTMLElement {
  return el('div', { className: 'settings-field' }, [translated('div', labelKey, 'settings-label'), control]);
}

function radios(name: string, choices: readonly Choice[], id?: string): HTMLElement {
  return el(
    'div',
    { className: 'settings-choices', ...(id && { id }) },
    choices.map(([value, textKey]) =>
      el('label', { className: 'settings-choice' }, [
        el('input', { attrs: { type: 'radio', name, value } }),
        translated('span', textKey),
      ]),
    ),
  );
}

function select(
  id: string,
  options: readonly (readonly [value: string, textKey?: DictionaryKey])[],
): HTMLSelectElement {
  return el(
    'select',
    { id, className: 'form-control' },
    options.map(([value, textKey]) =>
      el('option', { text: textKey ? label(textKey) : value, attrs: { value, 'data-i18n': textKey } }),
    ),
  );
}

function checkbox(id: string, textKey: DictionaryKey): HTMLElement {
  return el('label', { className: 'settings-choice' }, [
    el('input', { id, attrs: { type: 'checkbox' } }),
    translated('span', textKey),
  ]);
}

function collapsible(id: string, summaryKey: DictionaryKey, children: Node[]): HTMLElement {
  return el('details', { id, className: 'settings-collapsible' }, [
    translated('summary', summaryKey),
    el('div', { className: 'settings-collapsible-body' }, children),
  ]);
}

function section(headingKey: DictionaryKey, hintKey: DictionaryKey, children: Node[]): HTMLElement {
  return el('section', { className: 'settings-section' }, [
    translated('h4', headingKey, 'settings-section-heading'),
    translated('p', hintKey, 'settings-section-hint'),
    ...children,
  ]);
}

function clearButton(id: string, textKey: DictionaryKey): HTMLElement {
  return el('button', {
    id,
    className: 'settings-secondary-btn',
    text: label(textKey),
    attrs: { type: 'button', 'data-i18n': textKey },
  });
}

function editorSection(): HTMLElement {
  return section('settingsGroupEditor', 'settingsGroupEditorHint', [
    field(
      'defaultEditorMode',
      radios(
        'editorMode',
        [
          ['wysiwyg', 'wysiwyg'],
          ['ir', 'instantRender'],
          ['sv', 'splitPreview'],
        ],
        'defaultEditorMode',
      ),
    ),
    field(
      'themeMode',
      radios('themeMode', [
        ['light', 'lightMode'],
        ['dark', 'darkMode'],
        ['system', 'followSystem'],
      ]),
    ),
    field(
      'interfaceStyleMode',
      radios(
        'uiMode',
        [
          ['auto', 'interfaceStyleAuto'],
          ['mobile', 'interfaceStyleMobile'],
          ['desktop', 'interfaceStyleDesktop'],
        ],
        'interfaceStyleModeSetting',
      ),
    ),
    field(
      'language',
      radios(
        'language',
        [
          ['zh', 'chinese'],
          ['en', 'english'],
        ],
        'languageMode',
      ),
    ),
    field(
      'fontSize',
      select(
        'fontSizeSelect',
        FONT_SIZES.map((size) => [size] as const),
      ),
    ),
    el('div', { className: 'settings-field' }, [
      checkbox('showOutlineCheckbox', 'showOutline'),
      translated('span', 'settingsRequiresRefresh', 'settings-note'),
    ]),
  ]);
}

function productivitySection(): HTMLElement {
  return section('settingsGroupProductivity', 'settingsGroupProductivityHint', [
    collapsible('slashCommandDetails', 'slashCommand', [
      checkbox('slashCommandEnabledCheckbox', 'slashCommandEnable'),
      field(
        'slashCommandActivationKey',
        select('slashCommandActivationKeySelect', [
          ['Tab', 'slashActivationTab'],
          ['Enter', 'slashActivationEnter'],
          ['Space', 'slashActivationSpace'],
          ['Ctrl+K', 'slashActivationCtrlK'],
          ['Ctrl+J', 'slashActivationCtrlJ'],
          ['Alt+Space', 'slashActivationAltSpace'],
        ]),
      ),
    ]),
    collapsible('keyboardShortcutsDetails', 'keyboardShortcuts', [
      translated('p', 'keyboardShortcutsHint', 'settings-section-hint'),
      el('div', { id: 'keyboardShortcutsSettings', className: 'shortcut-settings' }),
    ]),
    collapsible('toolbarButtonsDetails', 'bottomToolbarButtons', [
      el('div', { id: 'toolbarButtonsSettings', className: 'toolbar-button-settings' }),
    ]),
  ]);
}

function fileSection(): HTMLElement {
  return section('settingsGroupFile', 'settingsGroupFileHint', [
    field(
      'defaultStorageLocation',
      radios('storageLocation', [
        ['cloud', 'storageCloud'],
        ['local', 'storageLocal'],
      ]),
    ),
    field(
      'defaultFileOpening',
      radios('defaultFileOpening', [
        ['lastEdited', 'lastEditedFile'],
        ['firstFile', 'firstFile'],
        ['fileList', 'fileListFirst'],
      ]),
    ),
    field(
      'defaultSorting',
      radios('defaultSorting', [
        ['modifiedTime', 'sortByModifiedTime'],
        ['alphabetical', 'sortAlphabetically'],
        ['fileSize', 'sortByFileSize'],
      ]),
    ),
    collapsible('storageManagementDetails', 'storageManagement', [
      el('div', { id: 'storageUsagePanel', className: 'storage-usage-panel' }, [
        el('div', {
          id: 'storageUsageLoading',
          className: 'storage-usage-loading',
          text: label('storageUsageCalculating'),
          attrs: { 'data-i18n': 'storageUsageCalculating' },
        }),
        el('div', { id: 'storageUsageList', className: 'storage-usage-list' }),
      ]),
      el('div', { className: 'storage-clear-buttons' }, [
        clearButton('clearCacheStorageBtn', 'clearCacheStorage'),
        clearButton('clearIndexedDBBtn', 'clearIndexedDB'),
        clearButton('clearServiceWorkerBtn', 'clearServiceWorker'),
        clearButton('clearCookiesBtn', 'clearCookies'),
      ]),
    ]),
  ]);
}

function advancedSection(): HTMLElement {
  return section('settingsGroupAdvanced', 'settingsGroupAdvancedHint', [
    el('div', { id: 'mdAssociationSetting' }, [
      field('mdFileAssociation', checkbox('mdAssociationCheckbox', 'mdFileAssociationDesc')),
    ]),
    field(
      'outsideContent',
      el('div', {}, [
        translated('p', 'outsideContentHint', 'settings-section-hint'),
        checkbox('plantUmlServerCheckbox', 'allowPlantUmlServer'),
        checkbox('mediaEmbedsCheckbox', 'allowMediaEmbeds'),
        translated('span', 'settingsRequiresRefresh', 'settings-note'),
      ]),
    ),
    field('debugMode', checkbox('debugModeCheckbox', 'debugModeEnable')),
  ]);
}

/** Fills the dialog's panel; the form never submits (Enter in a field must not reload the page). */
export function buildSettingsDialog(): void {
  const panel = byId('settingsModalOverlay')?.querySelector('.modal');
  if (!panel) return;
  panel.classList.add('settings-modal');
  panel.replaceChildren(
    el('div', { className: 'modal-header' }, [
      el('h3', { text: label('settings'), attrs: { 'data-i18n': 'settings' } }),
      el('button', {
        id: 'cancelSettingsBtn',
        className: 'modal-close',
        text: '×',
        attrs: { type: 'button', 'data-i18n-title': 'close', title: label('close') },
      }),
    ]),
    translated('p', 'settingsQuickGuide', 'settings-guide'),
    el(
      'form',
      {
        id: 'settingsForm',
        className: 'settings-form',
        attrs: { novalidate: true },
        on: { submit: (event) => event.preventDefault() },
      },
      [editorSection(), productivitySection(), fileSection(), advancedSection()],
    ),
    el('div', { className: 'settings-footer' }, [
      translated('span', 'settingsSaveHint', 'settings-section-hint'),
      el('button', {
        id: 'saveSettingsBtn',
        className: 'settings-primary-btn',
        text: label('save'),
        attrs: { type: 'button', 'data-i18n': 'save' },
      }),
    ]),
  );
}
