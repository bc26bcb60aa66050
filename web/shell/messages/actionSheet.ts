// The action sheet: a centred list of choices over a dimmed overlay.

import { byId, el } from '../dom';

export interface ActionSheetItem {
  /** Icon markup, usually a Font Awesome element written by the caller. */
  icon?: string;
  text: string;
  action?: () => void;
}

export function hideMobileActionSheet(): void {
  byId('mobileActionSheet')?.classList.remove('show');
  byId('mobileActionSheetOverlay')?.classList.remove('show');
}

/** Fills and shows the sheet; an item's click runs its action, then hides the sheet. */
export function showMobileActionSheet(title: unknown, items: ActionSheetItem[]): void {
  const sheet = byId('mobileActionSheet');
  const overlay = byId('mobileActionSheetOverlay');
  if (!sheet || !overlay) return;
  const buttons = (items ?? []).map((item) =>
    el(
      'button',
      {
        className: 'action-sheet-item',
        attrs: { type: 'button' },
        on: {
          click: () => {
            item.action?.();
            hideMobileActionSheet();
          },
        },
      },
      [
        el('span', { className: 'action-sheet-icon', html: item.icon ?? '' }),
        el('span', { className: 'action-sheet-text', text: String(item.text ?? '') }),
      ],
    ),
  );
  sheet.replaceChildren(
    el('button', {
      className: 'action-sheet-close',
      text: '×',
      attrs: { type: 'button', 'aria-label': 'Close' },
      on: { click: hideMobileActionSheet },
    }),
    el('div', { className: 'action-sheet-title', text: String(title ?? '') }),
    ...buttons,
  );
  overlay.onclick = hideMobileActionSheet;
  sheet.classList.add('show');
  overlay.classList.add('show');
}

interface RemovableModal extends HTMLElement {
  removeKeydownHandler?: () => void;
}

/** Fades a caller's modal out over 0.2 s and removes it, dropping its Escape handler first. */
export function removeModal(element: RemovableModal | null | undefined): void {
  if (!element || !element.isConnected) return;
  if (typeof element.removeKeydownHandler === 'function') element.removeKeydownHandler();
  element.style.transition = 'opacity 0.2s';
  element.style.opacity = '0';
  setTimeout(() => element.remove(), 200);
}
