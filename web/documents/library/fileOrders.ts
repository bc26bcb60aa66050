// The manual order of the page (`fileOrders`), read from and written to the order file.

import { createEntryId } from './ids';
import { applyOrdersTo, writeOrders, type OrderMap } from './orders';
import { sendToServer } from './serverMirror';
import { storeLibrary } from './store';

/** Rebuilds `fileOrders` from the order file and sets each named entry's `order`. */
export function applyFileOrders(): void {
  window.fileOrders = {};
  const orders = applyOrdersTo(window.files);
  if (orders === null) console.error('Failed to parse orders file');
  else window.fileOrders = orders;
}

/** Adds `changes` to the manual order, stores the library and mirrors the order file. */
export function saveFileOrders(changes: OrderMap): void {
  const { orders, file } = writeOrders(window.files, window.fileOrders ?? {}, changes, () => createEntryId());
  window.fileOrders = orders;
  storeLibrary();
  sendToServer(file.id);
}
