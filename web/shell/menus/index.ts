// Toolbars and menus: the bottom toolbar, the top bar, the menu bar with its dropdowns, the
// overflow menus, presentation mode and the commands they share.

import { renderBottomToolbar, renderToolbarButtonSettings } from './bottomToolbar';
import { COMMANDS } from './commands';
import { installMenuCloseHandler } from './dropdowns';
import { buildMenus } from './menuDom';
import { DEFAULT_TOOLBAR_BUTTONS, TOOLBAR_BUTTONS } from './toolbarCatalogue';
import { wireMenus } from './wiring';

export { checkedToolbarButtons, refreshToolbarButtonSettings, renderBottomToolbar, renderToolbarButtonSettings } from './bottomToolbar';
export { DEFAULT_TOOLBAR_BUTTONS } from './toolbarCatalogue';
export { wireMenus } from './wiring';

/** Publishes the button catalogue, each button with the action it runs. */
function initToolbarCatalogue(): void {
  window.allToolbarButtons = TOOLBAR_BUTTONS.map((entry) => ({ ...entry, action: COMMANDS[entry.command] }));
  window.defaultToolbarButtons = [...DEFAULT_TOOLBAR_BUTTONS];
}

export function installMenus(): void {
  // The page is parsed when modules run, so the menus exist before the first translation pass.
  buildMenus();
  Object.assign(window, {
    initToolbarCatalogue,
    wireMenus,
    renderBottomToolbar,
    renderToolbarButtonSettings,
    installMenuCloseHandler,
  });
}
