// The floating button of file-management mode: a ring with "new document" and "new folder".

import { byId } from '../../shell/dom';

let bound = false;

function setRingOpen(open: boolean): void {
  const button = byId('fileManagementFab');
  const ring = byId('fileManagementFabRing');
  button?.classList.toggle('open', open);
  ring?.classList.toggle('open', open);
  ring?.setAttribute('aria-hidden', open ? 'false' : 'true');
}

export function closeFabRing(): void {
  setRingOpen(false);
}

function ringIsOpen(): boolean {
  return byId('fileManagementFabRing')?.classList.contains('open') === true;
}

export interface FabActions {
  newFile: () => unknown;
  newFolder: () => unknown;
}

/** Binds the button once per page. */
export function bindFab(actions: FabActions): void {
  const button = byId('fileManagementFab');
  if (bound || !button) return;
  bound = true;
  const ring = byId('fileManagementFabRing');
  button.addEventListener('click', (event) => {
    if (ring?.contains(event.target as Node)) return;
    if (!ring) {
      void actions.newFile();
      return;
    }
    setRingOpen(!ringIsOpen());
  });
  const item = (id: string, run: () => unknown) =>
    byId(id)?.addEventListener('click', () => {
      closeFabRing();
      void run();
    });
  item('fileManagementFabNewFile', actions.newFile);
  item('fileManagementFabNewFolder', actions.newFolder);
  document.addEventListener('click', (event) => {
    if (ringIsOpen() && !button.contains(event.target as Node)) closeFabRing();
  });
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && ringIsOpen()) closeFabRing();
  });
}
