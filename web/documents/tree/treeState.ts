// The one live tree of the page and the entry lookups its handlers share.

import type { FileEntry } from '../library/entries';
import { findEntry } from '../library/store';
import type { JsTreeInstance, JsTreeNode } from './treeWidget';

let instance: JsTreeInstance | null = null;

export function currentTree(): JsTreeInstance | null {
  return instance;
}

export function setCurrentTree(tree: JsTreeInstance | null): void {
  instance = tree;
}

export function entryById(id: string): FileEntry | undefined {
  return findEntry(id);
}

export function treeNode(id: string): JsTreeNode | null {
  const node = instance?.get_node(id);
  return node || null;
}
