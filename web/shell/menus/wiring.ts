// wireMenus: binds every top-bar control and menu entry to the command its feature declares. It
// runs at start-up, after a settings save and after every editor re-creation; each control is
// replaced by a clone before its handler is bound, so however often it runs an entry acts once
// per click.

import { byId } from '../dom';
import type { CommandId } from '../features/commandId';
import { pageCommands, runCommand } from '../features/installed';
import { interfaceMode } from '../settings/interfaceMode';
import { updateToolbarShortcutLabels } from '../shortcuts/menuLabels';
import { renderBottomToolbar } from './bottomToolbar';
import { closeMenu, installMenuCloseHandler, toggleMobileMenu } from './dropdowns';
import { DROPDOWN_IDS } from './menuDom';
import { editEntries, menuBarButtons, overflowEntries, pageControls } from './toolbarCatalogue';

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
  for (const control of pageControls(pageCommands())) bindCommand(control.id, control.command);
  bindOnce('mobileMenuBtn', (event) => {
    // The page-wide handler would close the menu this click opens.
    event.stopPropagation();
    toggleMobileMenu();
  });
}

function wireMenuBar(): void {
  const commands = pageCommands();
  for (const entry of menuBarButtons(commands)) bindCommand(entry.id, entry.command);
  for (const entry of editEntries(commands)) bindCommand(entry.id, entry.command, DROPDOWN_IDS.edit);
}

function wireOverflowMenus(): void {
  for (const entry of overflowEntries(pageCommands())) {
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
