// The move dialog: every folder of the library (from the text engine's folder list), the root
// first; a folder cannot be moved into itself or below itself.

import { el } from '../../shell/dom';
import { textEngine } from '../../engine/gateway';
import type { FileEntry } from '../library/entries';
import { libraryState } from '../library/store';
import { isAtOrBelow } from '../library/paths';
import { moveEntryToFolder } from './renameMove';
import { treeText } from './texts';
import { entryById } from './treeState';

/** One line per entry, "type<TAB>name", with tabs and line breaks in names made blanks. */
export function folderListing(entries: readonly FileEntry[]): string {
  return entries.map((entry) => `${entry.type}\t${entry.name.replace(/[\t\r\n]/g, ' ')}`).join('\n');
}

function folderRow(path: string, disabled: boolean, choose: () => void): HTMLElement {
  const row = el('div', {
    className: `move-target-item${disabled ? ' disabled' : ''}`,
    text: path || treeText('rootDirectory'),
    attrs: { role: 'button', 'aria-disabled': disabled ? 'true' : null, 'data-path': path },
  });
  if (!disabled) row.addEventListener('click', choose);
  return row;
}

/** Opens the dialog for entry `id`; picking a folder moves the entry there. */
export function moveFile(id: string): void {
  const target = entryById(id);
  if (!target) return;
  const folders = textEngine.collectFolderPaths(folderListing(libraryState().files));
  const overlay = el('div', { className: 'modal-overlay show move-dialog-overlay', style: { zIndex: '10005' } });
  const close = () => overlay.remove();
  const list = el(
    'div',
    { className: 'move-target-list' },
    folders.map((path) =>
      folderRow(path, target.type === 'folder' && isAtOrBelow(path, target.name), () => {
        close();
        moveEntryToFolder(id, path);
      }),
    ),
  );
  overlay.append(
    el('div', { className: 'modal move-dialog' }, [
      el('h3', { text: treeText('moveTo') }),
      list,
      el('button', {
        className: 'move-dialog-cancel',
        text: treeText('cancel'),
        attrs: { type: 'button' },
        on: { click: close },
      }),
    ]),
  );
  overlay.addEventListener('click', (event) => {
    if (event.target === overlay) close();
  });
  document.body.append(overlay);
}
