// The shared state every Part finds on window, set at the start of the main start-up.

import { readStored, readStoredJson } from '../storage';
import { createAppSessionId, isMobileUserAgent } from './environment';

export function initGlobals(): void {
  const mobile = isMobileUserAgent(navigator.userAgent);
  Object.assign(window, {
    nightMode: readStored('vditor_night_mode') === 'true',
    currentUser: readStoredJson('vditor_user', null, (value) => !!value && typeof value === 'object'),
    currentFileId: null,
    files: readStoredJson('vditor_files', [], Array.isArray),
    appSessionId: createAppSessionId(Date.now()),
    autoSaveTimer: null,
    syncInterval: null,
    lastSyncedContent: {},
    unsavedChanges: {},
    vditor: null,
    vditorReady: false,
    vditorInitPromise: null,
    isMobileEditorEnvironment: mobile,
    editorInterfaceMode: mobile ? 'mobile' : 'desktop',
    wasmTextEngineReadyPromise: null,
  });
}
