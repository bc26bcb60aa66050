// window.electron: the desktop program's commands, event and plug-ins as promise-returning
// methods with fallbacks. Defined only when the desktop program's invoke call is present. The
// page's own code takes the same object from desktopBridge() and asks isDesktopProgram() rather
// than reading window.electron, which a document can shadow.

import { errorMessage } from '../shell/errors';
import { baseNameOf, isHostPathForm } from './hostPath';
import { openAddress } from './openAddress';
import { requireUrl } from './openUrl';
import {
  HOST_TAG,
  isDesktopProgram,
  shellCurrentWindow,
  shellInvoke,
  shellListen,
  shellOpenDialog,
  shellReadTextFile,
  shellWriteTextFile,
  type Unlisten,
} from './shellInterface';

export interface LocalFileReadResult {
  success: boolean | null;
  path: string | null;
  name: string | null;
  content: string | null;
  error: string | null;
  localFileMode: string | null;
}
export interface OpenDialogResult extends LocalFileReadResult {
  canceled: boolean;
}
export interface LocalFileWriteResult {
  success: boolean;
  path: string | null;
  error: string | null;
}

export interface HostBridge {
  isElectron: true;
  isNativeHost: true;
  saveLocalFile(name: string, content: string): Promise<string>;
  getLocalFilePath(name: string): Promise<string>;
  openLocalFileDialog(): Promise<OpenDialogResult>;
  readLocalFile(path: string): Promise<LocalFileReadResult>;
  writeLocalFile(path: string, content: string): Promise<LocalFileWriteResult>;
  openExternalUrl(url: string): Promise<void>;
  syncAndroidSystemUi(dark: boolean): Promise<boolean>;
  getMdAssociationEnabled(): Promise<boolean>;
  setMdAssociationEnabled(on: boolean): Promise<boolean>;
  consumePendingOpenFilePath(): Promise<string | null>;
  onOpenLocalFileRequest(callback: (path: unknown) => void): () => void;
  ipcRenderer: {
    on(event: string, callback: (payload: unknown) => void): () => void;
    removeAllListeners(event?: string): void;
  };
}

export const OPEN_LOCAL_FILE_REQUEST = 'open-local-file-request';

function hostInvoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const invoke = shellInvoke();
  if (!invoke) return Promise.reject(new Error('Desktop runtime is unavailable'));
  return invoke(command, args) as Promise<T>;
}

function isAndroid(): boolean {
  return navigator.userAgent.toLowerCase().includes('android');
}

/**
 * Subscribes to a host event. Registration completes later; unsubscribing before that still
 * removes the listener as soon as it exists, and no callback runs after unsubscribing.
 */
export function listenHostEvent(name: string, callback: (payload: unknown) => void): () => void {
  const listen = shellListen();
  if (typeof callback !== 'function' || !listen) return () => {};
  let alive = true;
  let unlisten: Unlisten | null = null;
  const release = (fn: Unlisten) => {
    const warn = (error: unknown) => console.warn('Failed to stop listening to host event:', name, error);
    try {
      Promise.resolve(fn()).catch(warn);
    } catch (error) {
      warn(error);
    }
  };
  listen(name, (event) => {
    if (!alive) return;
    const hasPayload = event && typeof event === 'object' && 'payload' in event;
    callback(hasPayload ? event.payload : event);
  }).then(
    (fn) => {
      if (alive) unlisten = fn;
      else release(fn);
    },
    (error: unknown) => console.warn('Failed to listen to host event:', name, error),
  );
  return () => {
    alive = false;
    if (unlisten) release(unlisten);
    unlisten = null;
  };
}

function readSuccess(path: string, content: string): OpenDialogResult {
  return {
    canceled: false,
    success: true,
    path,
    name: baseNameOf(path),
    content,
    error: null,
    localFileMode: HOST_TAG,
  };
}

function readFailure(path: string, error: string): OpenDialogResult {
  return { canceled: false, success: false, path, name: null, content: null, error, localFileMode: null };
}

/** Reads through the host command and shapes its answer as a dialog result. */
async function readThroughCommand(path: string): Promise<OpenDialogResult> {
  try {
    const result = await hostInvoke<unknown>('read_local_file', { filePath: path });
    if (!result || typeof result !== 'object') return readFailure(path, 'Invalid local file read response');
    const record = result as LocalFileReadResult;
    if (record.success === true) return { ...record, canceled: false, path: record.path || path };
    return readFailure(path, record.error || 'Failed to read local file');
  } catch (error) {
    return readFailure(path, errorMessage(error));
  }
}

async function openLocalFileDialog(): Promise<OpenDialogResult> {
  const open = shellOpenDialog();
  if (!open) return hostInvoke<OpenDialogResult>('open_local_file_dialog');
  const selection = await open({
    multiple: false,
    directory: false,
    filters: [{ name: 'Markdown', extensions: ['md', 'markdown', 'txt'] }],
  });
  const first = Array.isArray(selection) ? selection[0] : selection;
  if (first === null || first === undefined || first === '') {
    return { canceled: true, success: null, path: null, name: null, content: null, error: null, localFileMode: null };
  }
  const path = String(first);
  const readText = shellReadTextFile();
  if (readText) {
    try {
      return readSuccess(path, await readText(path));
    } catch {
      // Outside the plug-in's scope: the host command reads any file.
    }
  }
  return readThroughCommand(path);
}

async function readLocalFile(path: string): Promise<LocalFileReadResult> {
  const readText = isHostPathForm(path) ? null : shellReadTextFile();
  if (readText) {
    try {
      return readSuccess(path, await readText(path));
    } catch {
      // Fall through to the host command.
    }
  }
  return hostInvoke<LocalFileReadResult>('read_local_file', { filePath: path });
}

async function writeLocalFile(path: string, content: string): Promise<LocalFileWriteResult> {
  const writeText = isHostPathForm(path) ? null : shellWriteTextFile();
  if (writeText) {
    try {
      await writeText(path, content);
      return { success: true, path, error: null };
    } catch {
      // Fall through to the host command.
    }
  }
  return hostInvoke<LocalFileWriteResult>('write_local_file', { filePath: path, content });
}

/** Opens the address; only an empty one is refused, every later failure passes quietly. */
async function openExternalUrl(url: string): Promise<void> {
  const address = requireUrl(url);
  await openAddress(address).catch(() => undefined);
}

async function syncAndroidSystemUi(dark: boolean): Promise<boolean> {
  try {
    const current = isAndroid() ? shellCurrentWindow() : null;
    if (!current) return false;
    try {
      return await hostInvoke<boolean>('set_android_system_ui', {
        darkMode: dark,
        statusBarColor: dark ? '#0f172a' : '#f3f4f6',
      });
    } catch {
      await current.setFullscreen?.(false).catch(() => {});
      await current.setTheme?.(dark ? 'dark' : 'light').catch(() => {});
      return true;
    }
  } catch {
    return false;
  }
}

export function createHostBridge(): HostBridge {
  return {
    isElectron: true,
    isNativeHost: true,
    saveLocalFile: (name, content) => hostInvoke('save_local_file', { name, content }),
    getLocalFilePath: (name) => hostInvoke('get_local_file_path', { name }),
    openLocalFileDialog,
    readLocalFile,
    writeLocalFile,
    openExternalUrl,
    syncAndroidSystemUi,
    getMdAssociationEnabled: () => hostInvoke('get_md_association_enabled'),
    setMdAssociationEnabled: (on) => hostInvoke('set_md_association_enabled', { enabled: Boolean(on) }),
    consumePendingOpenFilePath: () => hostInvoke('consume_pending_open_file_path'),
    onOpenLocalFileRequest: (callback) => listenHostEvent(OPEN_LOCAL_FILE_REQUEST, callback),
    ipcRenderer: {
      on: (event, callback) => listenHostEvent(event, callback),
      // The host never emits the lifecycle events these listeners wait for.
      removeAllListeners: () => {},
    },
  };
}

// The body class follows night mode's owner at every change; reading it keeps the bridge free of
// the page's modules.
function pageIsNight(): boolean {
  return document.body?.classList.contains('night-mode') === true;
}

/** Keeps an Android system bar in step with the page's theme. */
function followAndroidTheme(bridge: HostBridge): void {
  const sync = () => void bridge.syncAndroidSystemUi(pageIsNight()).catch(() => {});
  sync();
  document.addEventListener('visibilitychange', sync);
  window.addEventListener('focus', sync);
  window.addEventListener('pageshow', sync);
  setTimeout(sync, 500);
  setTimeout(sync, 1800);
}

let desktop: HostBridge | null = null;

/** The desktop program's bridge (the object published as window.electron), or null in a browser. */
export function desktopBridge(): HostBridge | null {
  if (!desktop && isDesktopProgram()) desktop = createHostBridge();
  return desktop;
}

/** What the page tells scripts about the program it runs in: set only in the desktop program. */
export const desktopRuntime = Object.freeze({ type: HOST_TAG });

/** On Android the system bars follow the page's theme. */
export function installHostBridge(): void {
  const bridge = desktopBridge();
  if (bridge && isAndroid()) followAndroidTheme(bridge);
}
