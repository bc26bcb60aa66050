// Opening, placing and closing the menus: the mobile overflow menu and the menu bar's Edit and
// More dropdowns, and the page-wide click that closes whatever is open.

import { layerZIndex } from '../dialogs/layers';
import { hideMobileActionSheet } from '../messages/actionSheet';
import { byId } from '../dom';
import { DROPDOWN_IDS } from './menuDom';

export type DropdownKind = 'edit' | 'more';

const DROPDOWN_BUTTONS: Record<DropdownKind, string> = { edit: 'desktopEditBtn', more: 'desktopMoreBtn' };
const MORE_MENU_FALLBACK_WIDTH = 210;

export function closeMenu(id: string): void {
  byId(id)?.classList.remove('show');
}

function pixels(style: CSSStyleDeclaration, variable: string): number {
  return parseFloat(style.getPropertyValue(variable)) || 0;
}

/** Fixed below its button, never under the top bar; Edit opens rightwards, More leftwards. */
function place(dropdown: HTMLElement, button: HTMLElement, kind: DropdownKind): void {
  const anchor = button.getBoundingClientRect();
  const style = getComputedStyle(document.body);
  const barBottom = pixels(style, '--top-toolbar-offset') + pixels(style, '--top-toolbar-height') + 1;
  dropdown.style.position = 'fixed';
  dropdown.style.top = `${Math.max(anchor.bottom + 2, barBottom)}px`;
  dropdown.style.zIndex = layerZIndex('dropdown');
  if (kind === 'edit') {
    dropdown.style.left = `${anchor.left}px`;
    return;
  }
  const width = dropdown.getBoundingClientRect().width || MORE_MENU_FALLBACK_WIDTH;
  dropdown.style.left = `${Math.max(0, anchor.right - width)}px`;
}

/** Opens the dropdown (closing the other one) or closes it when it is open. */
export function toggleDesktopDropdown(kind: DropdownKind): void {
  const dropdown = byId(DROPDOWN_IDS[kind]);
  const button = byId(DROPDOWN_BUTTONS[kind]);
  if (!dropdown || !button) return;
  closeMenu(DROPDOWN_IDS[kind === 'edit' ? 'more' : 'edit']);
  if (dropdown.classList.contains('show')) {
    dropdown.classList.remove('show');
    return;
  }
  dropdown.classList.add('show');
  place(dropdown, button, kind);
}

export function toggleMobileMenu(): void {
  byId('mobileDropdown')?.classList.toggle('show');
}

/** Menu id → the button that opens it; a click on neither closes the menu. */
const CLOSABLE_MENUS: Record<string, string[]> = {
  mobileDropdown: ['mobileMenuBtn'],
  [DROPDOWN_IDS.more]: [DROPDOWN_BUTTONS.more],
  [DROPDOWN_IDS.edit]: [DROPDOWN_BUTTONS.edit],
  userMenuDropdown: ['mobileLoginBtn', 'desktopLoginBtn'],
};

function closeMenusOutside(event: MouseEvent): void {
  const target = event.target instanceof Node ? event.target : null;
  const inside = (id: string) => !!target && !!byId(id)?.contains(target);
  for (const [menu, buttons] of Object.entries(CLOSABLE_MENUS)) {
    if (!inside(menu) && !buttons.some(inside)) closeMenu(menu);
  }
  if (target && target === byId('mobileActionSheetOverlay')) hideMobileActionSheet();
}

let closeHandlerInstalled = false;

/** The page-wide click handler; installed once, whoever asks first. */
export function installMenuCloseHandler(): void {
  if (closeHandlerInstalled) return;
  closeHandlerInstalled = true;
  document.addEventListener('click', closeMenusOutside);
}
