// The move dialog: every folder of the library (from the text engine's folder list), the root
// first. It only answers the choice; moving is its caller's (renameMove.ts).

import { openDialog } from '../../shell/dialogs/dialog';
import { layerStyle } from '../../shell/dialogs/layers';
import { el } from '../../shell/dom';
import { textEngine } from '../../engine/gateway';
import type { FileEntry } from '../library/entries';
import { libraryState } from '../library/store';
import { isAtOrBelow } from '../library/paths';
import { treeText } from './texts';

/** One line per entry, "type<TAB>name", with tabs and line breaks in names made blanks. */
export function folderListing(entries: readonly FileEntry[]): string {
  return entries.map((entry) => `${entry.type}\t${entry.name.replace(/[\t\r\n]/g, ' ')}`).join('\n');
}

function folderRow(path: string, disabled: boolean, choose: () => void): HTMLElement {
  const row = el('div', {
    className: `move-target-item${disabled ? ' disabled' : ''}`,
    text: path || treeText('rootDirectory'),
    attrs: {
      role: 'button',
      'aria-disabled': disabled ? 'true' : null,
      tabindex: disabled ? null : '0',
      'data-path': path,
    },
  });
  if (disabled) return row;
  row.addEventListener('click', choose);
  row.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    choose();
  });
  return row;
}

/**
 * Asks where entry `target` goes: the folder's path ("" for the root), or null when the user
 * cancels. A folder cannot be chosen for itself or anything below it.
 */
export function chooseMoveTarget(target: Pick<FileEntry, 'name' | 'type'>): Promise<string | null> {
  const folders = textEngine.collectFolderPaths(folderListing(libraryState().files));
  const cancel = el('button', { className: 'move-dialog-cancel', text: treeText('cancel'), attrs: { type: 'button' } });
  const list = el('div', { className: 'move-target-list' });
  const overlay = el('div', { className: 'modal-overlay show move-dialog-overlay', style: layerStyle('move-dialog') }, [
    el('div', { className: 'modal move-dialog', attrs: { role: 'dialog', 'aria-modal': 'true' } }, [
      el('h3', { text: treeText('moveTo') }),
      list,
      cancel,
    ]),
  ]);
  const dialog = openDialog<string | null>(overlay, { dismissValue: null, closeButtons: [cancel] });
  list.append(
    ...folders.map((path) =>
      folderRow(path, target.type === 'folder' && isAtOrBelow(path, target.name), () => dialog.close(path)),
    ),
  );
  list.querySelector<HTMLElement>('[tabindex="0"]')?.focus({ preventScroll: true });
  return dialog.result;
}
