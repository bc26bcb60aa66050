// Full-page layers of the history and comparison views. Each closes on its own buttons, a click
// on the layer outside its box and Escape, and removes its key listener when it goes.

import { el } from '../../shell/dom';
import { say } from './texts';

export interface Layer {
  root: HTMLElement;
  box: HTMLElement;
  close: () => void;
}

/** Mounts a layer (`shade` is the black's opacity) holding `box`. */
export function openLayer(options: { id?: string; shade: number; zIndex: number; box: HTMLElement }): Layer {
  const root = el('div', {
    id: options.id,
    className: 'history-layer',
    style: { background: `rgba(0, 0, 0, ${options.shade})`, zIndex: String(options.zIndex) },
  }, [options.box]);
  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Escape') layer.close();
  };
  const layer: Layer = {
    root,
    box: options.box,
    close: () => {
      document.removeEventListener('keydown', onKey, true);
      root.remove();
    },
  };
  root.addEventListener('click', (event) => {
    if (event.target === root) layer.close();
  });
  document.addEventListener('keydown', onKey, true);
  document.body.append(root);
  return layer;
}

export interface ConfirmLayerOptions {
  heading: string;
  body: (Node | string)[];
  confirmText: string;
  busyText: string;
  /** Runs after the confirm button is pressed; the layer stays (button disabled) when it throws or answers false. */
  onConfirm: (layer: Layer) => Promise<boolean>;
}

/** A confirmation layer (70 % black, above the dialogs) with Cancel and a red confirm button. */
export function confirmLayer(options: ConfirmLayerOptions): Layer {
  const confirm = el('button', { className: 'history-danger-btn', text: options.confirmText, attrs: { type: 'button' } });
  const cancel = el('button', { className: 'history-plain-btn', text: say('cancel'), attrs: { type: 'button' } });
  const box = el('div', { className: 'history-confirm-box' }, [
    el('h3', { className: 'history-danger-heading', text: options.heading }),
    ...options.body,
    el('div', { className: 'history-confirm-buttons' }, [cancel, confirm]),
  ]);
  const layer = openLayer({ shade: 0.7, zIndex: 10001, box });
  cancel.addEventListener('click', layer.close);
  confirm.addEventListener('click', () => {
    confirm.disabled = true;
    confirm.textContent = options.busyText;
    options.onConfirm(layer).then(
      (done) => {
        if (done) layer.close();
      },
      () => undefined,
    );
  });
  return layer;
}

export function paragraph(text: string, className?: string): HTMLElement {
  return el('p', { text, className });
}
