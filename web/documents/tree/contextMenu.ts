// The node menu: its items by node kind, and its placement below a node's menu button.

import { layerStyle } from '../../shell/dialogs/layers';
import { customAlert } from '../../shell/messages';
import { treeText } from './texts';
import type { JsTreeInstance, JsTreeNode } from './treeWidget';

export interface TreeActions {
  rename(id: string): unknown;
  moveUp(id: string): unknown;
  moveDown(id: string): unknown;
  move(id: string): unknown;
  history(id: string, path: string): unknown;
  remove(id: string): unknown;
  newFileIn(path: string): unknown;
  newFolderIn(path: string): unknown;
}

interface MenuItem {
  label: string;
  separator_before?: boolean;
  action: () => void;
}

const ASSUMED_MENU_WIDTH = 200;
const MENU_MARGIN = 10;
const REPLACE_DELAYS_MS = [5, 50];

function refuseVirtual(
  node: JsTreeNode,
  key: 'virtualFolderRenameNotAllowed' | 'virtualFolderMoveNotAllowed' | 'virtualFolderDeleteNotAllowed',
  act: () => unknown,
): () => void {
  return () => {
    if (node.data.isVirtual) void customAlert(treeText(key));
    else void act();
  };
}

/** The items of `node`'s menu (jsTree's contextmenu format), by item id. */
export function menuItems(node: JsTreeNode, actions: TreeActions): Record<string, MenuItem> {
  const { path, type } = node.data;
  const items: Record<string, MenuItem> = {
    rename: {
      label: treeText('rename'),
      action: refuseVirtual(node, 'virtualFolderRenameNotAllowed', () => actions.rename(node.id)),
    },
    move_up: { label: treeText('moveUp'), action: () => void actions.moveUp(node.id) },
    move_down: { label: treeText('moveDown'), action: () => void actions.moveDown(node.id) },
    move: {
      label: treeText('move'),
      action: refuseVirtual(node, 'virtualFolderMoveNotAllowed', () => actions.move(node.id)),
    },
  };
  if (type === 'file')
    items.history = { label: treeText('historyTitle'), action: () => void actions.history(node.id, path) };
  items.delete = {
    label: treeText('delete'),
    action: refuseVirtual(node, 'virtualFolderDeleteNotAllowed', () => actions.remove(node.id)),
  };
  if (type === 'folder') {
    items.new_file = { label: treeText('newFile'), separator_before: true, action: () => void actions.newFileIn(path) };
    items.new_folder = { label: treeText('newFolder'), action: () => void actions.newFolderIn(path) };
  }
  return items;
}

function openMenuElement(): HTMLElement | null {
  return document.querySelector<HTMLElement>('.vakata-context');
}

/** Opens `id`'s menu below `button`, kept inside the window. */
export function openMenuAtButton(tree: JsTreeInstance, id: string, button: HTMLElement): void {
  (window as unknown as { jQuery?: { vakata?: { context?: { hide(): void } } } }).jQuery?.vakata?.context?.hide();
  const anchor = button.getBoundingClientRect();
  const place = () => {
    const menu = openMenuElement();
    const width = menu?.offsetWidth || ASSUMED_MENU_WIDTH;
    const left = Math.max(0, Math.min(anchor.left, window.innerWidth - width - MENU_MARGIN));
    if (!menu) return;
    Object.assign(menu.style, {
      position: 'fixed',
      ...layerStyle('context-menu'),
      left: `${left}px`,
      top: `${anchor.bottom}px`,
    });
  };
  tree.show_contextmenu(id, anchor.left, anchor.bottom);
  const menu = openMenuElement();
  if (menu && !menu.dataset.contained) {
    menu.dataset.contained = '1';
    menu.addEventListener('click', (event) => event.stopPropagation());
  }
  place();
  for (const delay of REPLACE_DELAYS_MS) setTimeout(place, delay);
}
