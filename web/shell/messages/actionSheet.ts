// The action sheet: a centred list of choices over a dimmed overlay, shown through the dialog
// helper like every layer (Escape closes it, shortcuts wait). It leaves the focus, and so the
// editor's caret its choices insert at, where it was.

import { openDialog, type Dialog } from '../dialogs/dialog';
import { byId, el } from '../dom';

export interface ActionSheetItem {
  /** Icon markup, usually a Font Awesome element written by the caller. */
  icon?: string;
  text: string;
  action?: () => void;
}

let shown: Dialog<void> | null = null;

export function hideMobileActionSheet(): void {
  const dialog = shown;
  if (!dialog) return;
  shown = null;
  const shade = byId('mobileActionSheetOverlay');
  shade?.classList.remove('show');
  if (shade) shade.onclick = null;
  dialog.close();
}

/** Fills and shows the sheet, replacing one already shown; an item's click hides it and runs its action. */
export function showMobileActionSheet(title: unknown, items: ActionSheetItem[]): void {
  const sheet = byId('mobileActionSheet');
  const shade = byId('mobileActionSheetOverlay');
  if (!sheet || !shade) return;
  hideMobileActionSheet();
  const buttons = (items ?? []).map((item) =>
    el(
      'button',
      {
        className: 'action-sheet-item',
        attrs: { type: 'button' },
        on: {
          click: () => {
            hideMobileActionSheet();
            item.action?.();
          },
        },
      },
      [
        el('span', { className: 'action-sheet-icon', html: item.icon ?? '' }),
        el('span', { className: 'action-sheet-text', text: String(item.text ?? '') }),
      ],
    ),
  );
  const close = el('button', {
    className: 'action-sheet-close',
    text: '×',
    attrs: { type: 'button', 'aria-label': 'Close' },
  });
  sheet.replaceChildren(close, el('div', { className: 'action-sheet-title', text: String(title ?? '') }), ...buttons);
  shade.classList.add('show');
  shade.onclick = hideMobileActionSheet;
  shown = openDialog<void>(sheet, {
    dismissValue: undefined,
    closeButtons: [close],
    takesFocus: false,
    // The sheet is no backdrop: the shade beside it is, and closes it.
    backdropCloses: false,
    onDismiss: hideMobileActionSheet,
  });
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
