// Builds the menu bar, its Edit and More dropdowns and the mobile overflow menu from the
// catalogue. Labels carry their dictionary keys, so every translation pass renews them; the
// menu-bar buttons get their labels (with shortcut suffixes) from the shortcut module.

import { byId, el } from '../dom';
import { label } from '../i18n/lookup';
import { EDIT_ENTRIES, MENU_BAR, OVERFLOW_ENTRIES, type MenuEntry } from './toolbarCatalogue';

export const DROPDOWN_IDS = { edit: 'desktopEditDropdown', more: 'desktopMoreDropdown' } as const;

function menuItem(id: string, entry: MenuEntry): HTMLElement {
  return el('div', { id, className: 'dropdown-item', attrs: { role: 'menuitem', tabindex: 0 } }, [
    el('i', { className: entry.icon }),
    ' ',
    el('span', { text: label(entry.textKey), attrs: { 'data-i18n': entry.textKey } }),
  ]);
}

export function buildMenus(): void {
  byId('mobileDropdown')?.replaceChildren(...OVERFLOW_ENTRIES.map((entry) => menuItem(entry.mobileId, entry)));
  byId('desktopToolbar')?.replaceChildren(
    ...MENU_BAR.map((entry) =>
      el('button', {
        id: entry.id,
        className: 'desktop-menu-btn',
        attrs: { type: 'button', 'aria-haspopup': 'dropdown' in entry ? 'menu' : null },
      }),
    ),
  );
  // The dropdowns sit on the page itself so that they stack above everything but dialogs.
  for (const id of Object.values(DROPDOWN_IDS)) byId(id)?.remove();
  document.body.append(
    el(
      'div',
      { id: DROPDOWN_IDS.edit, className: 'desktop-dropdown', attrs: { role: 'menu' } },
      EDIT_ENTRIES.map((entry) => menuItem(entry.id, entry)),
    ),
    el(
      'div',
      { id: DROPDOWN_IDS.more, className: 'desktop-dropdown', attrs: { role: 'menu' } },
      OVERFLOW_ENTRIES.map((entry) => menuItem(entry.desktopId, entry)),
    ),
  );
}
