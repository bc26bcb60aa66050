// The two screen modes: the editor, or the file list filling the window. The mode is page state
// kept here; whoever draws something that depends on it follows `onScreenModeChange`.

import { byId } from '../dom';

export interface ScreenMode {
  /** The page started showing the file list (a file-management start or a share address). */
  startedInFileManagement: boolean;
  /** The start document waits until the user leaves the file list. */
  deferInitialFileOpen: boolean;
  fileManagement: boolean;
}

const mode: ScreenMode = { startedInFileManagement: false, deferInitialFileOpen: false, fileManagement: false };
const listeners = new Set<(mode: Readonly<ScreenMode>) => void>();

export function screenMode(): Readonly<ScreenMode> {
  return mode;
}

function changed(): void {
  for (const listener of [...listeners]) listener(mode);
}

/** Calls `listener` after every change of mode; answers the unsubscribe. */
export function onScreenModeChange(listener: (mode: Readonly<ScreenMode>) => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Decided once at start: a file-management start defers the start document. */
export function setStartMode(fileManagement: boolean): void {
  Object.assign(mode, {
    startedInFileManagement: fileManagement,
    deferInitialFileOpen: fileManagement,
    fileManagement,
  });
}

/** Shows the file list full-window. */
export function enterFileManagementMode(): void {
  mode.fileManagement = true;
  document.body.classList.add('file-management-mode');
  byId('fileListSidebar')?.classList.add('show');
  changed();
}

/** Back to the editor; the file list becomes a floating panel again, closed. */
export function enterEditorMode(): void {
  mode.fileManagement = false;
  mode.deferInitialFileOpen = false;
  document.body.classList.remove('file-management-mode');
  byId('fileListSidebar')?.classList.remove('show');
  changed();
}

export function toggleFileListSidebar(): void {
  if (mode.fileManagement) {
    enterFileManagementMode();
    return;
  }
  byId('fileListSidebar')?.classList.toggle('show');
}
