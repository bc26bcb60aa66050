// The browser suites' way to what a user reaches only in many steps and the published surface
// does not offer. Built beside the page as an entry of its own, it shares the page's modules (and
// so its one library and editor), but the build moves it out of dist/: the page as shipped never
// carries it. The suites load it into a started page.

import { libraryFlushed } from '../documents/library/persistence';
import { checkExternalFileChanged } from '../documents/localFiles/changeCheck';
import { dispatch, libraryState, subscribe } from '../documents/library/store';
import { applyFontSize } from '../shell/editor/fontSize';
import { switchEditorMode } from '../shell/editor/instance';
import { wireMenus } from '../shell/menus/wiring';

const hooks = {
  /** A named change of the library, to set a scene the user would reach in many steps. */
  dispatch,
  /** Resolves once every change so far is on the device (false when a write failed). */
  libraryFlushed,
  /** Calls back with every named change of the library, to watch what an action did. */
  onLibraryChange: (listener: (type: string) => void) => subscribe((_next, _previous, change) => listener(change.type)),
  /** Marks the open document edited, as typing would. */
  markEdited: () => {
    const id = libraryState().currentFileId;
    if (id) dispatch({ type: 'edit', id });
  },
  /** One check of the open document's file for outside changes, as the timer runs it. */
  checkExternalFileChanged,
  switchEditorMode,
  applyFontSize,
  wireMenus,
};

declare global {
  interface Window {
    suiteHooks: typeof hooks;
  }
}

window.suiteHooks = hooks;
