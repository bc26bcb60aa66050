// window.nativeFileOps: saving a file and opening an address, in the desktop program and in a
// browser alike.

import { getAppOrigin } from '../documents/api/addresses';
import { errorMessage } from '../shell/errors';
import { uploadForExternalOpen } from './externalUpload';
import { getFileExt } from './hostPath';
import { openAddress } from './openAddress';
import {
  blobToDataUrl,
  downloadBlob,
  fetchPayload,
  isUrlRecord,
  payloadToBlob,
  payloadToBytes,
  resolvePayloadUrl,
} from './payload';
import { isDesktopProgram, shellInvoke, shellSaveDialog, shellWriteFile, shellWriteTextFile } from './shellInterface';

export interface SaveOptions {
  filename?: string;
  mimeType?: string;
  title?: string;
}
export interface SaveResult {
  canceled: boolean;
  path: string | null;
  via?: 'browser' | 'browser-upload' | 'browser-blob-fallback';
  error?: string;
}

export interface NativeFileOps {
  readonly isNativeHostRuntime: boolean;
  readonly isAndroidNativeHostRuntime: boolean;
  saveFile(data: unknown, options?: SaveOptions): Promise<SaveResult>;
  openExternalUrl(url: string): Promise<void>;
  getResourceResolveBase(): string;
  getFileExt(name: string): string;
}

function isAndroidNativeHostRuntime(): boolean {
  return isDesktopProgram() && navigator.userAgent.toLowerCase().includes('android');
}

interface NativeSaveRequest {
  filename: string;
  defaultPath: string;
  title: string;
  mimeType: string | undefined;
}

async function saveOnAndroid(data: unknown, request: NativeSaveRequest): Promise<SaveResult> {
  if (isUrlRecord(data)) {
    await openAddress(resolvePayloadUrl(data.url));
    return { canceled: false, path: null, via: 'browser' };
  }
  const blob = await payloadToBlob(data, request.mimeType);
  try {
    await openAddress(await uploadForExternalOpen(blob, request.filename));
    return { canceled: false, path: null, via: 'browser-upload' };
  } catch (error) {
    downloadBlob(blob, request.filename, 200);
    return { canceled: false, path: null, via: 'browser-blob-fallback', error: errorMessage(error) };
  }
}

/** The save command takes text or a data address. */
async function commandContent(data: unknown, mimeType: string | undefined): Promise<string> {
  if (isUrlRecord(data)) return blobToDataUrl(await fetchPayload(data));
  if (typeof data === 'string') return data;
  const bytes = await payloadToBytes(data);
  return blobToDataUrl(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: mimeType || 'application/octet-stream' }));
}

async function saveThroughCommand(data: unknown, request: NativeSaveRequest): Promise<SaveResult> {
  const content = await commandContent(data, request.mimeType);
  const invoke = shellInvoke()!;
  const path = await invoke('save_file_with_dialog', { name: request.filename, content, title: request.title || null });
  return path ? { canceled: false, path: String(path) } : { canceled: true, path: null };
}

/**
 * Text goes through the plug-in's writer; where the plug-in's scope refuses the chosen place,
 * the host's own write command (which reaches any file the user picked) writes it instead.
 */
async function writeChosenText(path: string, text: string): Promise<void> {
  const writeText = shellWriteTextFile();
  const writeBytes = shellWriteFile();
  if (!writeText && !writeBytes) throw new Error('Desktop file writer is unavailable');
  try {
    if (writeText) await writeText(path, text);
    else await writeBytes!(path, new TextEncoder().encode(text));
  } catch (pluginError) {
    const invoke = shellInvoke();
    if (!invoke) throw pluginError;
    const result = (await invoke('write_local_file', { filePath: path, content: text })) as {
      success?: boolean;
      error?: string;
    } | null;
    if (result?.success !== true)
      throw new Error(result?.error || 'Failed to write local file', { cause: pluginError });
  }
}

async function writeChosenPath(path: string, data: unknown): Promise<void> {
  if (typeof data === 'string') return writeChosenText(path, data);
  const writeBytes = shellWriteFile();
  const bytes = isUrlRecord(data)
    ? new Uint8Array(await (await fetchPayload(data)).arrayBuffer())
    : await payloadToBytes(data);
  if (!writeBytes) throw new Error('Desktop file writer is unavailable');
  return writeBytes(path, bytes);
}

async function saveNatively(data: unknown, request: NativeSaveRequest): Promise<SaveResult> {
  const saveDialog = shellSaveDialog();
  const fileSystem = shellWriteTextFile() !== null || shellWriteFile() !== null;
  const invoke = shellInvoke();
  if (!(saveDialog && fileSystem) && !invoke) throw new Error('Desktop file interfaces are unavailable');
  if (isAndroidNativeHostRuntime()) return saveOnAndroid(data, request);
  if (!saveDialog || !fileSystem) return saveThroughCommand(data, request);
  const path = await saveDialog({ defaultPath: request.defaultPath, title: request.title });
  if (!path) return { canceled: true, path: null };
  await writeChosenPath(path, data);
  return { canceled: false, path };
}

/**
 * Saves data as a file: a native save dialog in the desktop program, a download in a browser.
 * Rejects for dialog or writer failures and unsupported data; a cancelled dialog is no failure.
 */
async function saveFile(data: unknown, options: SaveOptions = {}): Promise<SaveResult> {
  const filename = options.filename || 'download';
  if (!isDesktopProgram()) {
    downloadBlob(await payloadToBlob(data, options.mimeType), filename, 100);
    return { canceled: false, path: null };
  }
  return saveNatively(data, {
    filename,
    defaultPath: filename,
    title: options.title || filename,
    mimeType: options.mimeType,
  });
}

function getResourceResolveBase(): string {
  if (isDesktopProgram()) return getAppOrigin();
  return window.location.href;
}

/** File saving and address opening, the same in the desktop program and a browser. */
export const nativeFileOps = Object.freeze({
  get isNativeHostRuntime() {
    return isDesktopProgram();
  },
  get isAndroidNativeHostRuntime() {
    return isAndroidNativeHostRuntime();
  },
  saveFile,
  openExternalUrl: openAddress,
  getResourceResolveBase,
  getFileExt,
});
