// The bottom toolbar of the mobile layout.

import { byId, el } from '../dom';
import { isUncertaintyUnlocked } from '../settings/uncertaintyFlag';
import { label } from '../i18n/lookup';
import { runCommand } from '../features/installed';
import { toolbarButtonsToShow } from './toolbarCatalogue';
import { chosenButtonIds, pageToolbarButtons } from './toolbarButtonSettings';

/** Rebuilds the bar from the settings; new elements, so no handler is ever bound twice. */
export function renderBottomToolbar(): void {
  const bar = byId('bottomBarButtons');
  if (!bar) return;
  bar.replaceChildren(
    ...toolbarButtonsToShow(pageToolbarButtons(), chosenButtonIds(), isUncertaintyUnlocked()).map((entry) =>
      el(
        'button',
        {
          id: entry.id,
          className: 'bottom-btn',
          attrs: { type: 'button' },
          on: { click: () => runCommand(entry.command, 'Toolbar') },
        },
        [
          el('i', { className: entry.icon }),
          el('span', { text: label(entry.textKey), attrs: { 'data-i18n': entry.textKey } }),
        ],
      ),
    ),
  );
}
