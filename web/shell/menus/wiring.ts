// wireMenus: binds every top-bar control and menu entry. It runs at start-up, after a settings
// save and after every editor re-creation; each control is replaced by a clone before its
// handler is bound, so however often it runs an entry acts once per click.

import { byId } from '../dom';
import { updateToolbarShortcutLabels } from '../shortcuts/menuLabels';
import { renderBottomToolbar } from './bottomToolbar';
import { runCommand, type CommandId } from './commands';
import { closeMenu, installMenuCloseHandler, toggleDesktopDropdown, toggleMobileMenu } from './dropdowns';
import { DROPDOWN_IDS } from './menuDom';
import { interfaceMode } from '../settings/interfaceMode';
import { EDIT_ENTRIES, MENU_BAR, OVERFLOW_ENTRIES } from './toolbarCatalogue';

function bindOnce(id: string, handler: (event: MouseEvent) => void): void {
  const control = byId(id);
  if (!control) return;
  const fresh = control.cloneNode(true) as HTMLElement;
  control.replaceWith(fresh);
  fresh.addEventListener('click', handler);
}

function bindCommand(id: string, command: CommandId, closes?: string): void {
  bindOnce(id, () => {
    runCommand(command, 'Menu');
    if (closes) closeMenu(closes);
  });
}

function wireTopBar(): void {
  bindCommand('mobileFileBtn', 'fileList');
  bindCommand('mobileLoginBtn', 'login');
  bindCommand('mobileSettingsBtn', 'settings');
  bindCommand('saveFileBtn', 'save');
  bindCommand('modeToggle', 'toggleTheme');
  bindCommand('fileListSearchBtn', 'fileSearch');
  bindCommand('knowledgeGraphBtn', 'knowledgeGraph');
  bindOnce('mobileMenuBtn', (event) => {
    // The page-wide handler would close the menu this click opens.
    event.stopPropagation();
    toggleMobileMenu();
  });
}

function wireMenuBar(): void {
  for (const entry of MENU_BAR) {
    if ('dropdown' in entry) {
      const kind = entry.dropdown;
      bindOnce(entry.id, () => toggleDesktopDropdown(kind));
    } else {
      bindCommand(entry.id, entry.command);
    }
  }
  for (const entry of EDIT_ENTRIES) bindCommand(entry.id, entry.command, DROPDOWN_IDS.edit);
}

function wireOverflowMenus(): void {
  for (const entry of OVERFLOW_ENTRIES) {
    bindCommand(entry.mobileId, entry.command, 'mobileDropdown');
    bindCommand(entry.desktopId, entry.command, DROPDOWN_IDS.more);
  }
  // The mobile menu offers no presentation: a phone's screen is the presentation already.
  const presentation = byId('mobilePresentationBtn');
  if (presentation) presentation.style.display = interfaceMode() === 'mobile' ? 'none' : '';
}

export function wireMenus(): void {
  wireTopBar();
  wireMenuBar();
  wireOverflowMenus();
  installMenuCloseHandler();
  renderBottomToolbar();
  updateToolbarShortcutLabels();
}
