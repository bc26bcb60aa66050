// The document library: loading and storing it, the open document's text, saving and the
// device's resource store, published on window.

import { getCurrentEditorContent, setEditorContentForFile, syncCurrentEditorSnapshotIntoFiles } from './editorContent';
import { applyFileOrders, saveFileOrders } from './fileOrders';
import { readStored } from '../../shell/storage';
import { IndexedDBManager } from './indexedDb';
import { createDefaultFile, loadLocalFiles } from './load';
import { clearAutoSave, saveCurrentFile, startAutoSave } from './save';

const PENDING_SYNC_KEY = 'vditor_pending_server_sync';

function readPendingServerSync(): Record<string, boolean> {
  const text = readStored(PENDING_SYNC_KEY);
  if (text === null) return {};
  try {
    const value: unknown = JSON.parse(text);
    if (value && typeof value === 'object' && !Array.isArray(value)) return value as Record<string, boolean>;
  } catch (error) {
    console.error('Failed to load pending server sync:', error);
  }
  return {};
}

export function installLibrary(): void {
  Object.assign(window, {
    fileOrders: {},
    pendingServerSync: readPendingServerSync(),
    loadLocalFiles,
    createDefaultFile,
    getCurrentEditorContent,
    setEditorContentForFile,
    syncCurrentEditorSnapshotIntoFiles,
    applyFileOrders,
    saveFileOrders,
    saveCurrentFile,
    startAutoSave,
    clearAutoSave,
    IndexedDBManager: new IndexedDBManager(),
  });
}
