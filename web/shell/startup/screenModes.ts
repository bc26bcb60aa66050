// The two screen modes: the editor, or the file list filling the window.

import { byId } from '../dom';

/** Shows the file list full-window; with `refresh` the list is rendered again. */
export function enterFileManagementMode(options: { refresh?: boolean } = {}): void {
  window.isFileManagementMode = true;
  document.body.classList.add('file-management-mode');
  byId('fileListSidebar')?.classList.add('show');
  if (options?.refresh === true) window.loadFiles?.();
}

/** Back to the editor; the file list becomes a floating panel again, closed. */
export function enterEditorMode(): void {
  window.isFileManagementMode = false;
  window.deferInitialFileOpen = false;
  document.body.classList.remove('file-management-mode');
  byId('fileListSidebar')?.classList.remove('show');
}

export function toggleFileListSidebar(): void {
  if (window.isFileManagementMode) {
    enterFileManagementMode({ refresh: true });
    return;
  }
  byId('fileListSidebar')?.classList.toggle('show');
}
