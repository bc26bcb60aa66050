// Builds the menu bar, its Edit and More dropdowns and the mobile overflow menu from the
// catalogue. Labels carry their dictionary keys, so every translation pass renews them; the
// menu-bar buttons get their labels (with shortcut suffixes) from the shortcut module.

import { byId, el } from '../dom';
import { label } from '../i18n/lookup';
import { pageCommands } from '../features/installed';
import { editEntries, menuBarButtons, overflowEntries, type MenuEntry } from './toolbarCatalogue';

export const DROPDOWN_IDS = { edit: 'desktopEditDropdown', more: 'desktopMoreDropdown' } as const;

function menuItem(id: string, entry: Omit<MenuEntry, 'id'>): HTMLElement {
  return el('div', { id, className: 'dropdown-item', attrs: { role: 'menuitem', tabindex: 0 } }, [
    el('i', { className: entry.icon }),
    ' ',
    el('span', { text: label(entry.textKey), attrs: { 'data-i18n': entry.textKey } }),
  ]);
}

export function buildMenus(): void {
  const commands = pageCommands();
  const overflow = overflowEntries(commands);
  byId('mobileDropdown')?.replaceChildren(...overflow.map((entry) => menuItem(entry.mobileId, entry)));
  byId('desktopToolbar')?.replaceChildren(
    ...menuBarButtons(commands).map((entry) =>
      el('button', {
        id: entry.id,
        className: 'desktop-menu-btn',
        attrs: { type: 'button', 'aria-haspopup': entry.opensMenu ? 'menu' : null },
      }),
    ),
  );
  // The dropdowns sit on the page itself so that they stack above everything but dialogs.
  for (const id of Object.values(DROPDOWN_IDS)) byId(id)?.remove();
  document.body.append(
    el(
      'div',
      { id: DROPDOWN_IDS.edit, className: 'desktop-dropdown', attrs: { role: 'menu' } },
      editEntries(commands).map((entry) => menuItem(entry.id, entry)),
    ),
    el(
      'div',
      { id: DROPDOWN_IDS.more, className: 'desktop-dropdown', attrs: { role: 'menu' } },
      overflow.map((entry) => menuItem(entry.desktopId, entry)),
    ),
  );
}
