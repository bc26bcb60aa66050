// Creating documents and folders: from the sidebar, menus and floating button (a path typed by
// the user) and from a folder's own menu (a name inside that folder).

import type { FileEntry } from '../../globals';
import { createEntryId } from '../library/ids';
import { enginePaths, joinPath } from '../library/paths';
import { sendToServer } from '../library/serverMirror';
import { storeLibrary } from '../library/store';
import { folderPrefixFor, uniqueNameInFolder } from './names';
import { treeText } from './texts';
import { currentTree, treeNode } from './treeState';

function alertUser(message: string): void {
  void window.customAlert?.(message);
}

async function ask(message: string, defaultValue: string): Promise<string | null> {
  if (typeof window.customPrompt !== 'function') return null;
  const answer = await window.customPrompt(message, { defaultValue });
  const trimmed = answer?.trim();
  return trimmed ? trimmed : null;
}

function hasFolder(path: string): boolean {
  return window.files.some((entry) => entry.type === 'folder' && entry.name === path);
}

function hasDocument(path: string): boolean {
  return window.files.some((entry) => entry.type === 'file' && entry.name === path);
}

function hasEntry(path: string): boolean {
  return window.files.some((entry) => entry.name === path);
}

function newEntry(name: string, type: 'file' | 'folder', content: string, order?: number): FileEntry {
  const entry: FileEntry = { id: createEntryId(), name, type, content, lastModified: Date.now(), isSynced: false };
  if (order !== undefined) entry.order = order;
  return entry;
}

/** Appends folder entries for every missing ancestor of `path`. */
export function ensureParentFolders(path: string): void {
  const parent = enginePaths().parent(path);
  if (!parent || hasFolder(parent)) return;
  ensureParentFolders(parent);
  window.files.push(newEntry(parent, 'folder', ''));
}

function selectedFolderPrefix(): string {
  const selectedId = currentTree()?.get_selected()[0];
  const node = selectedId ? treeNode(selectedId) : null;
  return folderPrefixFor(node ? node.data : null, enginePaths().parent);
}

async function addDocument(entry: FileEntry): Promise<void> {
  window.files.push(entry);
  storeLibrary();
  await window.openFile?.(entry.id);
  await window.loadFiles?.();
  window.lastSyncedContent[entry.id] = entry.content ?? '';
  window.unsavedChanges[entry.id] = false;
  sendToServer(entry.id);
}

/** Asks for a path and creates a document there; its folder must already exist. */
export async function createNewFile(): Promise<void> {
  const answer = await ask(treeText('createFilePrompt'), selectedFolderPrefix() + treeText('newDocument'));
  if (!answer) return;
  const paths = enginePaths();
  const path = paths.normalize(answer);
  if (!path) return;
  const parent = paths.parent(path);
  if (parent && !hasFolder(parent)) {
    alertUser(treeText('parentFolderNotExists', { path: parent }));
    return;
  }
  if (hasDocument(path)) {
    alertUser(treeText('fileExistsPleaseUseOther'));
    return;
  }
  await addDocument(newEntry(path, 'file', `# ${paths.base(path)}\n开始编写您的内容...`, 0));
  window.showMessage?.(treeText('fileCreated') + path, 'success');
}

async function addFolder(path: string, order?: number): Promise<void> {
  const entry = newEntry(path, 'folder', '', order);
  window.files.push(entry);
  storeLibrary();
  await window.loadFiles?.();
  sendToServer(entry.id);
}

/** Asks for a folder path and creates it with any missing ancestors. */
export async function createNewFolder(): Promise<void> {
  const answer = await ask(treeText('createFolderPrompt'), selectedFolderPrefix() + treeText('newFolderDefault'));
  if (!answer) return;
  const path = enginePaths().normalize(answer);
  if (!path) return;
  ensureParentFolders(path);
  if (hasEntry(path)) {
    alertUser(treeText('pathExists'));
    return;
  }
  await addFolder(path, 0);
  window.showMessage?.(treeText('folderCreated') + path, 'success');
}

/** From a folder's menu: a document inside it (the folder entry is created when only implied). */
export async function createFileInFolder(folder: string): Promise<void> {
  const answer = await ask(treeText('enterFileName'), uniqueNameInFolder(window.files, treeText('newFileInFolderDefault'), folder));
  if (!answer) return;
  const paths = enginePaths();
  const path = paths.normalize(joinPath(folder, answer));
  if (!path) return;
  ensureParentFolders(path);
  if (hasDocument(path)) {
    alertUser(treeText('fileExists'));
    return;
  }
  await addDocument(newEntry(path, 'file', `# ${paths.base(path)}\n`));
}

/** From a folder's menu: a folder inside it. */
export async function createFolderInFolder(folder: string): Promise<void> {
  const answer = await ask(treeText('enterFolderName'), uniqueNameInFolder(window.files, treeText('newFolderDefault'), folder));
  if (!answer) return;
  const path = enginePaths().normalize(joinPath(folder, answer));
  if (!path) return;
  ensureParentFolders(path);
  if (hasEntry(path)) {
    alertUser(treeText('pathExists'));
    return;
  }
  await addFolder(path);
}
