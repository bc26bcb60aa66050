// Creating documents and folders: from the sidebar, menus and floating button (a path typed by
// the user) and from a folder's own menu (a name inside that folder).

import { customAlert, customPrompt, showMessage } from '../../shell/messages';
import type { FileEntry } from '../library/entries';
import { createEntryId } from '../library/ids';
import { enginePaths, joinPath } from '../library/paths';
import { dispatch, libraryState } from '../library/store';
import { sendToServer } from '../sync/mirror';
import { folderPrefixFor, uniqueNameInFolder } from './names';
import { openFile } from './openFile';
import { treeText } from './texts';
import { currentTree, treeNode } from './treeState';

function alertUser(message: string): void {
  void customAlert(message);
}

async function ask(message: string, defaultValue: string): Promise<string | null> {
  const answer = await customPrompt(message, { defaultValue });
  const trimmed = answer?.trim();
  return trimmed ? trimmed : null;
}

const entries = () => libraryState().files;
const hasFolder = (path: string) => entries().some((entry) => entry.type === 'folder' && entry.name === path);
const hasDocument = (path: string) => entries().some((entry) => entry.type === 'file' && entry.name === path);
const hasEntry = (path: string) => entries().some((entry) => entry.name === path);

function newEntry(name: string, type: 'file' | 'folder', content: string, order?: number): FileEntry {
  return {
    id: createEntryId(),
    name,
    type,
    content,
    lastModified: Date.now(),
    isSynced: false,
    ...(order !== undefined && { order }),
  };
}

/** Folder entries for every missing ancestor of `path`, outermost first. */
export function missingParentFolders(path: string): FileEntry[] {
  const paths = enginePaths();
  const missing: FileEntry[] = [];
  for (let parent = paths.parent(path); parent && !hasFolder(parent); parent = paths.parent(parent))
    missing.unshift(newEntry(parent, 'folder', ''));
  return missing;
}

/** Adds `entries` to the library and sends them to the service for a signed-in user. */
function addEntries(added: FileEntry[]): void {
  dispatch({ type: 'add', entries: added });
  sendToServer(...added.map((entry) => entry.id));
}

function selectedFolderPrefix(): string {
  const selectedId = currentTree()?.get_selected()[0];
  const node = selectedId ? treeNode(selectedId) : null;
  return folderPrefixFor(node ? node.data : null, enginePaths().parent);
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
  const entry = newEntry(path, 'file', `# ${paths.base(path)}\n开始编写您的内容...`, 0);
  addEntries([entry]);
  await openFile(entry.id);
  showMessage(treeText('fileCreated') + path, 'success');
}

/** Asks for a folder path and creates it with any missing ancestors. */
export async function createNewFolder(): Promise<void> {
  const answer = await ask(treeText('createFolderPrompt'), selectedFolderPrefix() + treeText('newFolderDefault'));
  if (!answer) return;
  const path = enginePaths().normalize(answer);
  if (!path) return;
  if (hasEntry(path)) {
    alertUser(treeText('pathExists'));
    return;
  }
  addEntries([...missingParentFolders(path), newEntry(path, 'folder', '', 0)]);
  showMessage(treeText('folderCreated') + path, 'success');
}

/** From a folder's menu: a document inside it (the folder entry is created when only implied). */
export async function createFileInFolder(folder: string): Promise<void> {
  const answer = await ask(
    treeText('enterFileName'),
    uniqueNameInFolder(entries(), treeText('newFileInFolderDefault'), folder),
  );
  if (!answer) return;
  const paths = enginePaths();
  const path = paths.normalize(joinPath(folder, answer));
  if (!path) return;
  if (hasDocument(path)) {
    alertUser(treeText('fileExists'));
    return;
  }
  const entry = newEntry(path, 'file', `# ${paths.base(path)}\n`);
  addEntries([...missingParentFolders(path), entry]);
  await openFile(entry.id);
}

/** From a folder's menu: a folder inside it. */
export async function createFolderInFolder(folder: string): Promise<void> {
  const answer = await ask(
    treeText('enterFolderName'),
    uniqueNameInFolder(entries(), treeText('newFolderDefault'), folder),
  );
  if (!answer) return;
  const path = enginePaths().normalize(joinPath(folder, answer));
  if (!path) return;
  if (hasEntry(path)) {
    alertUser(treeText('pathExists'));
    return;
  }
  addEntries([...missingParentFolders(path), newEntry(path, 'folder', '')]);
}
