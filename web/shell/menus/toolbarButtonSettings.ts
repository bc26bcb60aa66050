// The bottom toolbar's checkboxes in the settings dialog: which buttons the user shows.

import { byId, el } from '../dom';
import { label } from '../i18n/lookup';
import { isUncertaintyUnlocked } from '../settings/uncertaintyFlag';
import { pageCommands } from '../features/installed';
import { settingsState } from '../settings/store';
import { availableToolbarButtons, defaultToolbarButtons, toolbarButtons, type ToolbarButton } from './toolbarCatalogue';

/** The page's buttons, in catalogue order. */
export function pageToolbarButtons(): ToolbarButton[] {
  return toolbarButtons(pageCommands());
}

/** The toolbar a user gets before choosing. */
export function defaultToolbarButtonIds(): string[] {
  return defaultToolbarButtons(pageCommands());
}

/** The buttons the saved settings show. */
export function chosenButtonIds(): readonly string[] {
  return settingsState().toolbarButtons;
}

/**
 * One checkbox per available button, in catalogue order, so the saved list keeps that order.
 * `checkedIds` defaults to the saved choice; a rebuild while the dialog is open passes the
 * boxes the user has ticked.
 */
export function renderToolbarButtonSettings(checkedIds: readonly string[] = chosenButtonIds()): void {
  const container = byId('toolbarButtonsSettings');
  if (!container) return;
  const checked = new Set(checkedIds);
  container.replaceChildren(
    ...availableToolbarButtons(pageToolbarButtons(), isUncertaintyUnlocked()).map((entry) => {
      const box = el('input', { attrs: { type: 'checkbox', value: entry.id } });
      box.checked = checked.has(entry.id);
      return el('label', { className: 'toolbar-button-option' }, [
        box,
        ' ',
        el('span', { text: label(entry.textKey), attrs: { 'data-i18n': entry.textKey } }),
      ]);
    }),
  );
}

function toolbarButtonBoxes(): HTMLInputElement[] {
  return [...(byId('toolbarButtonsSettings')?.querySelectorAll<HTMLInputElement>('input[type="checkbox"]') ?? [])];
}

/** The ticked buttons in display order. */
export function checkedToolbarButtons(): string[] {
  return toolbarButtonBoxes()
    .filter((box) => box.checked)
    .map((box) => box.value);
}

/**
 * Rebuilds the checkboxes while the dialog is open (after the unlock): the user's ticks stay,
 * and a newly offered button is ticked when the saved choice holds it.
 */
export function refreshToolbarButtonSettings(): void {
  const offered = new Set(toolbarButtonBoxes().map((box) => box.value));
  const savedButNotOffered = chosenButtonIds().filter((id) => !offered.has(id));
  renderToolbarButtonSettings([...checkedToolbarButtons(), ...savedButNotOffered]);
}
