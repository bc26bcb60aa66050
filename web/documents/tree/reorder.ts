// Moving a node up or down among its siblings: the siblings are numbered 0, 10, 20, … in
// display order, the two numbers are swapped, and all of them go to the order file (the only
// place a folder that exists just by its path can keep a number).

import { saveFileOrders } from '../library/fileOrders';
import type { OrderMap } from '../library/orders';
import { sendToServer } from '../sync/mirror';
import { currentTree, treeNode } from './treeState';

export type Direction = 'up' | 'down';

/** The new numbers by node id for moving `id` among `siblings` (display order), or null. */
export function reorderedNumbers(siblings: string[], id: string, direction: Direction): Map<string, number> | null {
  const index = siblings.indexOf(id);
  const targetIndex = direction === 'up' ? index - 1 : index + 1;
  if (index === -1 || targetIndex < 0 || targetIndex >= siblings.length) return null;
  const numbers = new Map(siblings.map((sibling, position) => [sibling, position * 10]));
  numbers.set(id, targetIndex * 10);
  numbers.set(siblings[targetIndex]!, index * 10);
  return numbers;
}

export function moveTreeNode(id: string, direction: Direction): void {
  const node = treeNode(id);
  const parent = node ? treeNode(node.parent) : null;
  if (!node || !parent || !currentTree()) return;
  const numbers = reorderedNumbers(parent.children, id, direction);
  if (!numbers) return;
  const changes: OrderMap = {};
  for (const [siblingId, number] of numbers) {
    const sibling = treeNode(siblingId);
    if (sibling) changes[sibling.data.path] = number;
  }
  sendToServer(saveFileOrders(changes));
}
