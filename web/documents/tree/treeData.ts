// The file tree as data: one node per entry (the order file left out) and one per folder that
// is only implied by a path, sorted by manual order, the sorting setting and then by name.

import type { FileEntry } from '../library/entries';
import { isOrdersFile } from '../library/entries';
import type { OrderMap } from '../library/orders';
import type { PathOperations } from '../library/paths';

export type Sorting = 'modifiedTime' | 'fileSize' | 'alphabetical';

export interface TreeNode {
  id: string;
  parent: string;
  text: string;
  type: 'file' | 'folder';
  state: { opened: boolean; selected: boolean };
  data: { path: string; type: 'file' | 'folder'; isVirtual: boolean; order: number };
}

export interface TreeInput {
  entries: readonly FileEntry[];
  orders: OrderMap;
  sorting: unknown;
  currentFileId: string | null;
  paths: Pick<PathOperations, 'parent' | 'base'>;
}

/** The classic 31-based string hash over UTF-16 units, kept to a signed 32-bit integer. */
export function hashPath(path: string): number {
  let hash = 0;
  for (let index = 0; index < path.length; index += 1) hash = (Math.imul(hash, 31) + path.charCodeAt(index)) | 0;
  return hash;
}

export function virtualFolderId(path: string): string {
  return `v_folder_${Math.abs(hashPath(path))}`;
}

interface SortKeys {
  order: number;
  modified: number;
  size: number;
}

function keysOf(node: TreeNode, entry: FileEntry | undefined): SortKeys {
  return {
    order: node.data.order,
    modified: entry?.lastModified ?? 0,
    size: entry && entry.type === 'file' ? (entry.content ?? '').length : 0,
  };
}

function comparator(sorting: unknown): (a: SortKeys, b: SortKeys) => number {
  const mode = sorting ?? 'modifiedTime';
  if (mode === 'modifiedTime') return (a, b) => b.modified - a.modified;
  if (mode === 'fileSize') return (a, b) => b.size - a.size;
  return () => 0;
}

/** Every path to show: entry names and all their ancestors, first occurrence first. */
function collectPaths(entries: readonly FileEntry[], parent: (path: string) => string): string[] {
  const seen = new Set<string>();
  for (const entry of entries) {
    if (isOrdersFile(entry)) continue;
    for (let path = entry.name; path && !seen.has(path); path = parent(path)) seen.add(path);
  }
  return [...seen];
}

/** The nodes handed to the tree widget, in display order. */
export function buildFileTreeData({ entries, orders, sorting, currentFileId, paths }: TreeInput): TreeNode[] {
  const byName = new Map<string, FileEntry>();
  for (const entry of entries) if (!isOrdersFile(entry) && !byName.has(entry.name)) byName.set(entry.name, entry);

  const allPaths = collectPaths(entries, paths.parent);
  const idOfPath = new Map<string, string>();
  for (const path of allPaths) idOfPath.set(path, byName.get(path)?.id ?? virtualFolderId(path));

  const nodes = allPaths.map((path): TreeNode => {
    const entry = byName.get(path);
    const parentPath = paths.parent(path);
    let parent = '#';
    if (parentPath) {
      const parentId = idOfPath.get(parentPath);
      if (parentId) parent = parentId;
      else console.warn('Parent not found for path:', path);
    }
    const type = entry ? entry.type : 'folder';
    const id = idOfPath.get(path)!;
    return {
      id,
      parent,
      text: paths.base(path),
      type,
      state: { opened: false, selected: id === currentFileId },
      data: {
        path,
        type,
        isVirtual: !entry,
        order: orders[path] ?? entry?.order ?? 0,
      },
    };
  });

  const keys = new Map(nodes.map((node) => [node, keysOf(node, byName.get(node.data.path))]));
  const bySetting = comparator(sorting);
  return nodes.sort((a, b) => {
    const ka = keys.get(a)!;
    const kb = keys.get(b)!;
    return ka.order - kb.order || bySetting(ka, kb) || a.text.localeCompare(b.text);
  });
}
