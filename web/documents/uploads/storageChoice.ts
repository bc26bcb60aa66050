// Where attachments go: the setting, or a choice for this page only, or a question the first
// time an upload finds neither.

import './uploads.css';
import { el } from '../../shell/dom';
import { openDialog } from '../../shell/dialogs/dialog';
import { layerStyle } from '../../shell/dialogs/layers';
import { text } from '../../shell/i18n/lookup';
import type { StorageLocation } from '../../shell/settings/record';
import { dispatchSettings, settingsState } from '../../shell/settings/store';

let tempStorageLocation: StorageLocation | null = null;

export function setTempStorageLocation(location: StorageLocation | null): void {
  tempStorageLocation = location;
}

export function getTempStorageLocation(): StorageLocation | null {
  return tempStorageLocation;
}

/** The location chosen for this page, else the setting; null when neither was ever chosen. */
export function chosenStorageLocation(): StorageLocation | null {
  return tempStorageLocation ?? settingsState().storageLocation ?? null;
}

export function storeStorageLocation(location: StorageLocation): void {
  dispatchSettings({ type: 'set', field: 'storageLocation', value: location });
}

export interface StorageChoice {
  readonly location: StorageLocation;
  readonly permanent: boolean;
}

function choiceTile(location: StorageLocation, icon: string, title: string, description: string): HTMLElement {
  return el(
    'div',
    {
      id: `choice-${location}`,
      className: 'storage-choice-tile',
      attrs: { role: 'radio', tabindex: '0', 'data-location': location },
    },
    [
      el('i', { className: `fas ${icon}`, attrs: { 'aria-hidden': 'true' } }),
      el('div', { className: 'storage-choice-name', text: title }),
      el('div', { className: 'storage-choice-description', text: description }),
    ],
  );
}

/** Asks where to keep attachments; answers nothing when the question is dismissed. */
export function chooseStorageLocation(): Promise<StorageChoice | null> {
  const local = choiceTile(
    'local',
    'fa-hdd',
    text('storageLocal', '本地存储'),
    text('storageLocalDesc', '保存在本设备的浏览器中，不占用云端空间'),
  );
  const cloud = choiceTile(
    'cloud',
    'fa-cloud',
    text('storageCloud', '云端存储'),
    text('storageCloudDesc', '上传到服务器，可在任何设备上访问'),
  );
  const permanent = el('input', { id: 'storage-permanent', attrs: { type: 'checkbox' } });
  const confirm = el('button', {
    id: 'storage-confirm',
    className: 'storage-choice-confirm',
    text: text('storageConfirm', '确定'),
    attrs: { type: 'button' },
  });
  let selected: StorageLocation = 'cloud';
  const select = (location: StorageLocation) => {
    selected = location;
    for (const tile of [local, cloud]) {
      const chosen = tile.dataset.location === location;
      tile.classList.toggle('selected', chosen);
      tile.setAttribute('aria-checked', String(chosen));
    }
  };
  select('cloud');
  for (const tile of [local, cloud]) {
    tile.addEventListener('click', () => select(tile.dataset.location as StorageLocation));
    tile.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === ' ') select(tile.dataset.location as StorageLocation);
    });
  }
  const overlay = el('div', { className: 'storage-choice-overlay', style: layerStyle('prompt-dialog') }, [
    el('div', { className: 'storage-choice-card', attrs: { role: 'dialog', 'aria-modal': 'true' } }, [
      el('h3', { text: text('storageChoiceTitle', '选择存储位置') }),
      el('p', { text: text('storageChoiceMessage', '请选择附件的保存位置：') }),
      el('div', { className: 'storage-choice-tiles', attrs: { role: 'radiogroup' } }, [local, cloud]),
      el('label', { className: 'storage-choice-permanent' }, [permanent, text('storagePermanent', '永久保存')]),
      confirm,
    ]),
  ]);
  const dialog = openDialog<StorageChoice | null>(overlay, { dismissValue: null, focus: confirm });
  confirm.addEventListener('click', () => dialog.close({ location: selected, permanent: permanent.checked }));
  return dialog.result;
}
