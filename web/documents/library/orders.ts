// The folder-order file: manual positions by path, kept as an ordinary (hidden) document so it
// travels with the library to the server like any other document.

import type { FileEntry } from './entries';
import type { LibraryChange } from './state';
import { ORDERS_FILE_NAME } from './entries';

export type OrderMap = Record<string, number>;

/** The map stored in the order file; text that does not parse gives null. */
export function parseOrders(content: string): OrderMap | null {
  try {
    const value: unknown = JSON.parse(content);
    if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
    const orders: OrderMap = {};
    for (const [path, order] of Object.entries(value)) {
      if (typeof order === 'number' && Number.isFinite(order)) orders[path] = order;
    }
    return orders;
  } catch {
    return null;
  }
}

export function findOrdersFile(entries: readonly FileEntry[]): FileEntry | undefined {
  return entries.find((entry) => entry.name === ORDERS_FILE_NAME);
}

/**
 * The change that adds `changes` to the manual order `current` in the order file (created on
 * first use), and the order file's id.
 */
export function ordersFileChange(
  entries: readonly FileEntry[],
  current: OrderMap,
  changes: OrderMap,
  newId: () => string,
  now: number = Date.now(),
): { change: LibraryChange; id: string } {
  const content = JSON.stringify({ ...current, ...changes });
  const file = findOrdersFile(entries);
  if (file)
    return {
      id: file.id,
      change: { type: 'update', patches: { [file.id]: { content, lastModified: now, isSynced: false } } },
    };
  const created: FileEntry = {
    id: newId(),
    name: ORDERS_FILE_NAME,
    type: 'file',
    content,
    lastModified: now,
    isSynced: false,
  };
  return { id: created.id, change: { type: 'add', entries: [created] } };
}
