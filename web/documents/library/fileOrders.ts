// The manual order of the library, kept in the order file: read at every render of the list,
// written by a move up or down.

import { createEntryId } from './ids';
import { findOrdersFile, ordersFileChange, parseOrders, type OrderMap } from './orders';
import { dispatch, libraryState } from './store';

/** The manual order by path; {} when there is no order file, or it does not parse (logged). */
export function currentFileOrders(): OrderMap {
  const file = findOrdersFile(libraryState().files);
  if (!file?.content) return {};
  const orders = parseOrders(file.content);
  if (orders === null) console.error('Failed to parse orders file');
  return orders ?? {};
}

/** Adds `changes` to the manual order; answers the order file's id so the caller can mirror it. */
export function saveFileOrders(changes: OrderMap): string {
  const change = ordersFileChange(libraryState().files, currentFileOrders(), changes, () => createEntryId());
  dispatch(change.change);
  if (libraryState().user) dispatch({ type: 'markPending', ids: [change.id], pending: true });
  return change.id;
}
