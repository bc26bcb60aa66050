// Fills the page's static texts from the dictionary: data-i18n sets the text, data-i18n-title
// the title and data-i18n-placeholder the placeholder.

import { updateToolbarShortcutLabels } from '../shortcuts/menuLabels';

export function applyTranslations(root: ParentNode = document): void {
  const i18n = window.i18n;
  if (!i18n) return;
  root.querySelectorAll<HTMLElement>('[data-i18n]').forEach((node) => {
    node.textContent = i18n.t(node.dataset.i18n!);
  });
  root.querySelectorAll<HTMLElement>('[data-i18n-title]').forEach((node) => {
    node.title = i18n.t(node.dataset.i18nTitle!);
  });
  root.querySelectorAll<HTMLElement>('[data-i18n-placeholder]').forEach((node) => {
    node.setAttribute('placeholder', i18n.t(node.dataset.i18nPlaceholder!));
  });
  // The menu bar's shortcut suffixes come back once the shortcut catalogue exists.
  updateToolbarShortcutLabels();
}
