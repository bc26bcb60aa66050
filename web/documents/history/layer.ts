// The layers of the history and file-comparison views: a full-page shade holding one box, shown
// through the page's one dialog helper (Escape and a click beside the box close the topmost).

import { openDialog, type Dialog } from '../../shell/dialogs/dialog';
import { layerStyle, type Layer } from '../../shell/dialogs/layers';
import { el } from '../../shell/dom';
import { say } from './texts';

/** Opens a layer (`shade` is the black's opacity) holding `box`; it answers once closed. */
export function openLayer(options: { id?: string; shade: number; layer: Layer; box: HTMLElement }): Dialog<void> {
  const root = el(
    'div',
    {
      id: options.id,
      className: 'history-layer',
      style: { background: `rgba(0, 0, 0, ${options.shade})`, ...layerStyle(options.layer) },
    },
    [options.box],
  );
  return openDialog<void>(root, { dismissValue: undefined });
}

export interface ConfirmLayerOptions {
  heading: string;
  body: (Node | string)[];
  confirmText: string;
  busyText: string;
  /** Runs after the confirm button is pressed; the layer stays (button enabled again) when it answers false. */
  onConfirm: () => Promise<boolean>;
}

/** A confirmation layer (70 % black, above the dialogs) with Cancel and a red confirm button; answers whether it was carried out. */
export function confirmLayer(options: ConfirmLayerOptions): Promise<boolean> {
  const confirm = el('button', {
    className: 'history-danger-btn',
    text: options.confirmText,
    attrs: { type: 'button' },
  });
  const cancel = el('button', { className: 'history-plain-btn', text: say('cancel'), attrs: { type: 'button' } });
  const box = el('div', { className: 'history-confirm-box' }, [
    el('h3', { className: 'history-danger-heading', text: options.heading }),
    ...options.body,
    el('div', { className: 'history-confirm-buttons' }, [cancel, confirm]),
  ]);
  const root = el(
    'div',
    { className: 'history-layer', style: { background: 'rgba(0, 0, 0, 0.7)', ...layerStyle('history') } },
    [box],
  );
  const layer = openDialog<boolean>(root, { dismissValue: false, closeButtons: [cancel] });
  confirm.addEventListener('click', () => {
    confirm.disabled = true;
    confirm.textContent = options.busyText;
    options.onConfirm().then(
      (done) => {
        if (done) layer.close(true);
        else {
          confirm.disabled = false;
          confirm.textContent = options.confirmText;
        }
      },
      () => undefined,
    );
  });
  return layer.result;
}

export function paragraph(text: string, className?: string): HTMLElement {
  return el('p', { text, className });
}
