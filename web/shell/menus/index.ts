// Toolbars and menus: the bottom toolbar, the top bar, the menu bar with its dropdowns and the
// overflow menus, built from the commands the features declare. They are bound again whenever
// the editor is re-created or saved settings change what they show.

import { onEditorReady } from '../editor/instance';
import { onSettingsApplied } from '../settings/store';
import { installMenuCloseHandler } from './dropdowns';
import { buildMenus } from './menuDom';
import { wireMenus } from './wiring';

export { renderBottomToolbar } from './bottomToolbar';
export {
  checkedToolbarButtons,
  refreshToolbarButtonSettings,
  defaultToolbarButtonIds,
  renderToolbarButtonSettings,
} from './toolbarButtonSettings';
export { wireMenus } from './wiring';

export function installMenus(): void {
  // The page is parsed when modules run, so the menus exist before the first translation pass.
  buildMenus();
  onEditorReady((kind) => {
    installMenuCloseHandler();
    if (kind === 'recreated') wireMenus();
  });
  onSettingsApplied(() => wireMenus());
}
