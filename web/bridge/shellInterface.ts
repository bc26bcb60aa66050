// The desktop program injects its script interface as one global object at document start.
// This file is the only place that knows its shape; everything else asks for a part by role and
// treats a missing part as unavailable. Each part is looked up on the global object first and
// then under its `core` member.
//
// The object is taken once, when this module loads: the host defines it before any page script
// runs, as an own property of window. Later lookups through window could meet whatever a document
// put there (an element with that id becomes a window property), so nothing reads it again.

/** Name of the global object the desktop program injects. */
export const SHELL_GLOBAL_NAME = '__QUILLORY__';

/** Tag of the native desktop host, also reported by the host as a file's `localFileMode`. */
export const HOST_TAG = 'quillory-desktop';

/** Command of the opener plug-in, invoked when its script call is missing. */
export const OPENER_OPEN_URL_COMMAND = 'opener.open_url';

export type Invoke = (command: string, args?: Record<string, unknown>) => Promise<unknown>;
export type Unlisten = () => void | Promise<void>;
export interface HostEvent {
  event?: string;
  payload?: unknown;
}

export interface DialogFilter {
  name: string;
  extensions: string[];
}
export interface ShellDialog {
  open?: (options: { multiple?: boolean; directory?: boolean; filters?: DialogFilter[] }) => Promise<unknown>;
  save?: (options: { defaultPath?: string; title?: string }) => Promise<string | null | undefined>;
}
export interface ShellFs {
  readTextFile?: (path: string) => Promise<string>;
  writeTextFile?: (path: string, content: string) => Promise<void>;
  writeFile?: (path: string, bytes: Uint8Array) => Promise<void>;
}
export interface ShellEvents {
  listen?: (event: string, handler: (event: HostEvent) => void) => Promise<Unlisten>;
}
export interface ShellOpener {
  openUrl?: (url: string) => Promise<void>;
}
export interface ShellWindowHandle {
  setFullscreen?: (on: boolean) => Promise<void>;
  setTheme?: (theme: 'dark' | 'light') => Promise<void>;
  /** Listening makes the host hold the window's first close request until the page calls close(). */
  onCloseRequested?: (handler: (event: HostEvent) => void) => Promise<Unlisten>;
  onFocusChanged?: (handler: (event: HostEvent) => void) => Promise<Unlisten>;
  close?: () => Promise<unknown>;
}
export interface ShellWindows extends ShellWindowHandle {
  getCurrentWindow?: () => ShellWindowHandle;
}

interface ShellParts {
  invoke?: Invoke;
  event?: ShellEvents;
  dialog?: ShellDialog;
  fs?: ShellFs;
  opener?: ShellOpener;
  window?: ShellWindows;
}
export type ShellGlobal = ShellParts & { core?: ShellParts };

function injectedShellGlobal(): ShellGlobal | null {
  if (typeof window === 'undefined') return null;
  // Named elements are found on window's prototype chain, never as its own properties.
  const descriptor = Object.getOwnPropertyDescriptor(window, SHELL_GLOBAL_NAME);
  const candidate: unknown = descriptor && 'value' in descriptor ? descriptor.value : null;
  if (!candidate || typeof candidate !== 'object' || candidate instanceof Node) return null;
  return candidate as ShellGlobal;
}

const injectedShell = injectedShellGlobal();

export function shellGlobal(): ShellGlobal | null {
  return injectedShell;
}

function part<K extends keyof ShellParts>(name: K): ShellParts[K] | null {
  const shell = shellGlobal();
  if (!shell) return null;
  return shell[name] ?? shell.core?.[name] ?? null;
}

/** A function member of a part, bound to it, or null when either is missing. */
function member<P extends object, K extends keyof P>(owner: P | null | undefined, name: K): NonNullable<P[K]> | null {
  const value = owner?.[name];
  return typeof value === 'function' ? (value.bind(owner) as NonNullable<P[K]>) : null;
}

export function shellInvoke(): Invoke | null {
  const invoke = part('invoke');
  return typeof invoke === 'function' ? invoke : null;
}

/**
 * True when the page runs in the desktop program (its invoke call was injected). Decided from
 * this module's own state, never from page globals: the one answer every caller uses.
 */
export function isDesktopProgram(): boolean {
  return shellInvoke() !== null;
}
export const shellListen = () => member(part('event'), 'listen');
export const shellOpenDialog = () => member(part('dialog'), 'open');
export const shellSaveDialog = () => member(part('dialog'), 'save');
export const shellReadTextFile = () => member(part('fs'), 'readTextFile');
export const shellWriteTextFile = () => member(part('fs'), 'writeTextFile');
export const shellWriteFile = () => member(part('fs'), 'writeFile');
export const shellOpenUrl = () => member(part('opener'), 'openUrl');

/** The page's window: Android's shell hands it out, the desktop program's window part is it. */
export function shellCurrentWindow(): ShellWindowHandle | null {
  const windows = part('window');
  const getCurrentWindow = member(windows, 'getCurrentWindow');
  if (getCurrentWindow) return getCurrentWindow();
  return typeof windows?.setTheme === 'function' ? windows : null;
}
