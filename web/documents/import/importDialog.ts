// The import dialog: where the imported documents go, then the system's file chooser. Loaded on
// first use together with the conversions it leads to.

import './import.css';
import { openDialog } from '../../shell/dialogs/dialog';
import { layerStyle } from '../../shell/dialogs/layers';
import { el } from '../../shell/dom';
import { label } from '../../shell/i18n/lookup';
import { ensureWasmTextEngineReady } from '../../shell/startup/sharedPromises';
import { textEngine } from '../../engine/gateway';
import { enginePaths } from '../library/paths';
import { currentEntry, libraryState } from '../library/store';
import { folderListing } from '../tree/moveDialog';
import { runImport } from './importRun';

const ACCEPTED_TYPES = [
  '.md',
  '.markdown',
  '.txt',
  '.doc',
  '.docx',
  '.ppt',
  '.pptx',
  '.xls',
  '.xlsx',
  'text/markdown',
  'text/plain',
  'application/msword',
  'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  'application/vnd.ms-powerpoint',
  'application/vnd.openxmlformats-officedocument.presentationml.presentation',
  'application/vnd.ms-excel',
  'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
].join(',');

function folderChoice(): HTMLSelectElement {
  const folders = textEngine.collectFolderPaths(folderListing(libraryState().files));
  const open = currentEntry();
  const preselected = open ? enginePaths().parent(open.name) : '';
  const select = el('select', { id: 'importTargetFolder', className: 'import-target-folder' });
  for (const path of folders) {
    const option = el('option', { text: path || label('importRoot'), attrs: { value: path } });
    option.selected = path === preselected;
    select.append(option);
  }
  return select;
}

/** Where the documents go, or null when the user cancels. */
function chooseTargetFolder(): Promise<string | null> {
  const select = folderChoice();
  const cancel = el('button', { id: 'importCancelBtn', text: label('importCancel'), attrs: { type: 'button' } });
  const choose = el('button', {
    id: 'importChooseBtn',
    className: 'import-choose',
    text: label('importChooseFiles'),
    attrs: { type: 'button' },
  });
  const overlay = el('div', { className: 'import-dialog-overlay', style: layerStyle('import-dialog') }, [
    el('div', { className: 'import-dialog', attrs: { role: 'dialog', 'aria-modal': 'true' } }, [
      el('h3', { text: label('importTitle') }),
      el('p', { className: 'import-hint', text: label('importHint') }),
      el('p', { className: 'import-hint', text: label('importLegacyHint') }),
      el('label', { text: label('importSavePath'), attrs: { for: 'importTargetFolder' } }),
      select,
      el('div', { className: 'import-buttons' }, [cancel, choose]),
    ]),
  ]);
  const dialog = openDialog<string | null>(overlay, { dismissValue: null, closeButtons: [cancel], focus: choose });
  choose.addEventListener('click', () => dialog.close(enginePaths().normalize(select.value)));
  return dialog.result;
}

/** The files the user picks, or none when the chooser is dismissed. */
function chooseFiles(): Promise<File[]> {
  return new Promise((resolve) => {
    const input = el('input', {
      attrs: { type: 'file', multiple: '', accept: ACCEPTED_TYPES, hidden: '' },
    });
    const settle = (files: File[]) => {
      input.remove();
      resolve(files);
    };
    input.addEventListener('change', () => settle(Array.from(input.files ?? [])));
    input.addEventListener('cancel', () => settle([]));
    document.body.append(input);
    input.click();
  });
}

export async function importFiles(): Promise<void> {
  await ensureWasmTextEngineReady();
  const folder = await chooseTargetFolder();
  if (folder === null) return;
  await runImport(await chooseFiles(), folder);
}
