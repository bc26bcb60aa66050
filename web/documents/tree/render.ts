// Draws the library into `fileList` with jsTree and wires the tree's events: opening documents,
// toggling folders, the node menu and the decorations jsTree does not draw itself.

import { el } from '../../shell/dom';
import { decorateNodes } from './nodeDecorations';
import { menuItems, openMenuAtButton, type TreeActions } from './contextMenu';
import { libraryState } from '../library/store';
import { saveCurrentFile } from '../sync/save';
import { expandActiveFile, openFile } from './openFile';
import type { TreeNode } from './treeData';
import { treeText } from './texts';
import { currentTree, setCurrentTree } from './treeState';
import type { JQueryFactory, JsTreeInstance, JsTreeNode } from './treeWidget';

const FOLDER_TOGGLE_GUARD_MS = 300;

let lastFolderToggle = 0;
// The promise of a render that a newer render replaced before it became ready still settles.
let settlePreviousRender: (() => void) | null = null;

function toggleFolder(tree: JsTreeInstance, node: JsTreeNode): void {
  const now = Date.now();
  if (now - lastFolderToggle >= FOLDER_TOGGLE_GUARD_MS) {
    lastFolderToggle = now;
    tree.toggle_node(node.id);
  }
  const openId = libraryState().currentFileId;
  tree.deselect_all(true);
  if (openId && tree.get_node(openId)) tree.select_node(openId, true, true);
}

async function openDocumentNode(node: JsTreeNode): Promise<void> {
  if (node.id === libraryState().currentFileId) return;
  // An explicit save: switching documents records a history version of a changed one.
  if (libraryState().currentFileId) await saveCurrentFile(true);
  await openFile(node.id);
}

function onActivate(tree: JsTreeInstance, node: JsTreeNode, event: Event | undefined): void {
  const target = event?.target instanceof Element ? event.target : null;
  if (target?.closest('.file-menu-btn, .jstree-ocl')) return;
  if (node.type === 'folder') toggleFolder(tree, node);
  else void openDocumentNode(node).catch((error: unknown) => console.error('Failed to open file:', error));
}

function swallowRightClicks(host: HTMLElement): void {
  if (host.dataset.rightClicksSwallowed) return;
  host.dataset.rightClicksSwallowed = '1';
  host.addEventListener(
    'contextmenu',
    (event) => {
      event.preventDefault();
      event.stopPropagation();
    },
    true,
  );
}

function showEmpty(host: HTMLElement): void {
  host.replaceChildren(el('div', { className: 'file-list-empty', text: treeText('noFiles') }));
}

/** Replaces the tree in `host` with `nodes`; answers when the tree is ready. */
export function renderTree(
  jquery: JQueryFactory,
  host: HTMLElement,
  nodes: TreeNode[],
  actions: TreeActions,
  afterDraw: () => void,
): Promise<void> {
  settlePreviousRender?.();
  settlePreviousRender = null;
  currentTree()?.destroy();
  setCurrentTree(null);
  const $host = jquery(host);
  $host.off('.jstree');
  if (nodes.length === 0) {
    showEmpty(host);
    return Promise.resolve();
  }
  host.replaceChildren();
  return new Promise((resolve) => {
    settlePreviousRender = resolve;
    const decorate = () => {
      const tree = currentTree();
      if (!tree) return;
      decorateNodes(host, (id, button) => openMenuAtButton(tree, id, button));
      afterDraw();
    };
    $host
      .on('ready.jstree', () => {
        expandActiveFile();
        swallowRightClicks(host);
        settlePreviousRender = null;
        resolve();
      })
      .on('loaded.jstree refresh.jstree after_open.jstree redraw.jstree', decorate)
      .on('activate_node.jstree', (_event, data) => {
        const tree = currentTree();
        if (tree && data.node) onActivate(tree, data.node, data.event);
      });
    $host.jstree({
      core: {
        check_callback: true,
        data: nodes,
        dblclick_toggle: false,
        // Names are the user's text: shown as text, never as markup.
        force_text: true,
        // Parsing in a worker needs a script from a blob address; the list is small enough here.
        worker: false,
        themes: { name: 'default', responsive: true, dots: false, stripes: false, icons: true },
      },
      types: { default: { icon: 'fas fa-folder' }, file: { icon: 'fas fa-file' }, folder: { icon: 'fas fa-folder' } },
      plugins: ['types', 'contextmenu'],
      contextmenu: { select_node: false, show_at_node: false, items: (node: JsTreeNode) => menuItems(node, actions) },
    });
    const tree = $host.jstree(true);
    setCurrentTree(tree || null);
  });
}
