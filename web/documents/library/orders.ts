// The folder-order file: manual positions by path, kept as an ordinary (hidden) document so it
// travels with the library to the server like any other document.

import type { FileEntry } from '../../globals';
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

export function findOrdersFile(entries: FileEntry[]): FileEntry | undefined {
  return entries.find((entry) => entry.name === ORDERS_FILE_NAME);
}

/**
 * Reads the order file and gives every entry named in it its number (changing the entries in
 * place). Answers the map, {} when there is none; `null` when the file does not parse.
 */
export function applyOrdersTo(entries: FileEntry[]): OrderMap | null {
  const file = findOrdersFile(entries);
  if (!file?.content) return {};
  const orders = parseOrders(file.content);
  if (!orders) return null;
  for (const entry of entries) {
    if (Object.hasOwn(orders, entry.name)) entry.order = orders[entry.name];
  }
  return orders;
}

/**
 * Copies `changes` into the manual order and writes it to the order file (created on first
 * use), then stores the library. Answers the order file's id so the caller can mirror it.
 */
export function writeOrders(entries: FileEntry[], current: OrderMap, changes: OrderMap, newId: () => string, now: number = Date.now()): { orders: OrderMap; file: FileEntry } {
  let file = findOrdersFile(entries);
  if (!file) {
    file = { id: newId(), name: ORDERS_FILE_NAME, type: 'file', content: '{}', lastModified: now, isSynced: false };
    entries.push(file);
  }
  const orders = { ...current, ...changes };
  file.content = JSON.stringify(orders);
  file.lastModified = now;
  file.isSynced = false;
  return { orders, file };
}
