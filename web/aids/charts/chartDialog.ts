// The look every dialog of the chart picker shares (a dark backdrop, a centred panel with a bold
// title and a round close button), and the rule that one of them is open at a time: opening the
// next closes the one before.

import { openDialog, type Dialog } from '../../shell/dialogs/dialog';
import { layerStyle } from '../../shell/dialogs/layers';
import { el } from '../../shell/dom';
import { label } from '../../shell/i18n/lookup';
import './charts.css';

export interface ChartDialogParts {
  /** The overlay's class, by which the page and its tests know the dialog. */
  readonly className: string;
  readonly title: (Node | string)[];
  readonly body: (Node | string | null)[];
  /** Runs whenever the dialog closes, however it is closed. */
  readonly onClose?: () => void;
}

let current: Dialog<void> | null = null;

export function openChartDialog(parts: ChartDialogParts): Dialog<void> {
  current?.close();
  const close = el('button', {
    className: 'chart-dialog-close',
    text: '×',
    attrs: { type: 'button', title: label('close'), 'aria-label': label('close') },
  });
  const panel = el('div', { className: 'chart-dialog-panel', attrs: { role: 'dialog', 'aria-modal': 'true' } }, [
    close,
    el('h3', { className: 'chart-dialog-title' }, parts.title),
    ...parts.body,
  ]);
  const overlay = el('div', { className: `chart-dialog-overlay ${parts.className}`, style: layerStyle('dialog') }, [
    panel,
  ]);
  const dialog = openDialog<void>(overlay, { dismissValue: undefined, closeButtons: [close] });
  current = dialog;
  void dialog.result.then(() => {
    if (current === dialog) current = null;
    parts.onClose?.();
  });
  return dialog;
}

/** A Font Awesome icon. */
export function icon(classes: string): HTMLElement {
  return el('i', { className: classes, attrs: { 'aria-hidden': 'true' } });
}
