// jQuery and jsTree, loaded on first render. jsTree is a jQuery plug-in written for a global
// jQuery, so the module makes its own jQuery the page's before jsTree is evaluated.

import 'jstree/dist/themes/default/style.min.css';

/** The few jQuery and jsTree calls the file tree makes. */
export interface JQueryTree {
  jstree(options: unknown): JQueryTree;
  jstree(getInstance: true): JsTreeInstance | false;
  on(events: string, handler: (event: Event, data: JsTreeEventData) => void): JQueryTree;
  off(events?: string): JQueryTree;
}

export interface JsTreeNode {
  id: string;
  parent: string;
  parents: string[];
  children: string[];
  text: string;
  type: string;
  state: { opened?: boolean; selected?: boolean };
  data: { path: string; type: 'file' | 'folder'; isVirtual: boolean; order: number };
}

export interface JsTreeEventData {
  node?: JsTreeNode;
  event?: Event;
  instance?: JsTreeInstance;
}

export interface JsTreeInstance {
  get_node(id: string | Element): JsTreeNode | false;
  get_node(id: string | Element, asDom: true): { get(index: number): HTMLElement | undefined } | false;
  is_selected(id: string): boolean;
  is_open(id: string): boolean;
  deselect_all(suppressEvent?: boolean): void;
  select_node(id: string, suppressEvent?: boolean, preventOpen?: boolean): void;
  open_node(id: string): void;
  toggle_node(id: string): void;
  show_contextmenu(id: string, x: number, y: number, event?: Event): void;
  get_selected(full?: boolean): string[];
  destroy(keepHtml?: boolean): void;
}

export type JQueryFactory = (target: Element | string) => JQueryTree;

let loading: Promise<JQueryFactory> | null = null;

/** jQuery with jsTree attached; the same promise for every caller. */
export function loadTreeWidget(): Promise<JQueryFactory> {
  loading ??= (async () => {
    const jquery = (await import('jquery')).default;
    Object.assign(window, { jQuery: jquery, $: jquery });
    await import('jstree');
    return jquery as unknown as JQueryFactory;
  })();
  return loading;
}
