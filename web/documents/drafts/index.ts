// Draft backup and recovery, and the saves made when the page ends.

import { onEditorInput } from '../../shell/editor/changeHook';
import { onEditorReady } from '../../shell/editor/instance';
import { markDirty } from './draftRecovery';
import { init } from './lifecycle';

export { emergencySave } from './lifecycle';

/** The draft backup follows typing; the page's end-of-life saves start with the first editor. */
export function installDrafts(): void {
  onEditorInput(markDirty);
  onEditorReady((kind) => {
    if (kind === 'created') init();
  });
}
