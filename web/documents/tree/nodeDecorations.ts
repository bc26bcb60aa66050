// What the tree widget does not draw itself: each document's preview line and time (shown in
// file-management mode) and each node's menu button. Both are set as text, never as markup.

import { el } from '../../shell/dom';
import { modifiedTimeText, previewText } from './inlineLine';
import { treeText } from './texts';
import { entryById } from './treeState';

function inlineLine(id: string): HTMLElement | null {
  const entry = entryById(id);
  if (!entry || entry.type !== 'file') return null;
  const preview = previewText(entry.content ?? '') || treeText('noContent');
  return el('span', { className: 'file-list-inline-meta' }, [
    el('span', { className: 'file-list-inline-preview', text: preview }),
    el('span', {
      className: 'file-list-inline-time',
      text: modifiedTimeText(entry.lastModified, document.documentElement.lang || undefined),
    }),
  ]);
}

/** Adds the missing decorations to every drawn node of `host`. */
export function decorateNodes(host: HTMLElement, onMenuButton: (id: string, button: HTMLElement) => void): void {
  for (const item of host.querySelectorAll<HTMLElement>('li.jstree-node')) {
    const anchor = item.querySelector<HTMLElement>(':scope > a.jstree-anchor');
    if (!anchor) continue;
    if (!anchor.querySelector('.file-list-inline-meta')) {
      const line = inlineLine(item.id);
      if (line) anchor.append(line);
    }
    if (!item.querySelector(':scope > .file-menu-btn')) {
      const button = el('i', {
        className: 'fas fa-ellipsis-v file-menu-btn',
        attrs: { role: 'button', 'aria-label': treeText('fileMenuButton'), title: treeText('fileMenuButton') },
      });
      button.addEventListener('click', (event) => {
        event.preventDefault();
        event.stopPropagation();
        onMenuButton(item.id, button);
      });
      anchor.after(button);
    }
  }
}
