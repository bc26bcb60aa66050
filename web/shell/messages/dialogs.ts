// Promise dialogs: customAlert, customConfirm and customPrompt, queued one at a time.
// Titles and messages go through dialogTextLines, so "<br>" breaks lines and nothing else
// becomes markup; the prompt's default value and placeholder are plain text.

import { PROMISE_DIALOG_CONTAINER_ID } from '../../facade/elements';
import { openDialog } from '../dialogs/dialog';
import { el } from '../dom';
import { DialogQueue } from './dialogQueue';
import { dialogTextLines } from './strings';
import { isNightMode } from '../theme/nightMode';

export interface DialogOptions {
  title?: string;
  confirmText?: string;
  cancelText?: string;
  defaultValue?: string;
  placeholder?: string;
  dismissible?: boolean;
  closeOnOverlay?: boolean;
  closeOnEsc?: boolean;
  showCancelButton?: boolean;
  showCloseButton?: boolean;
}

type DialogKind = 'alert' | 'confirm' | 'prompt';

interface DialogRequest {
  kind: DialogKind;
  message: unknown;
  options: DialogOptions;
  resolve: (value: unknown) => void;
}

const CANCEL_RESULT: Record<DialogKind, unknown> = { alert: false, confirm: false, prompt: null };

function english(): boolean {
  return window.i18n?.getLanguage?.() === 'en';
}

function textBlock(tag: 'h3' | 'p', className: string, text: unknown): HTMLElement {
  const node = el(tag, { className });
  dialogTextLines(text).forEach((line, index) => {
    if (index > 0) node.append(document.createElement('br'));
    node.append(line);
  });
  return node;
}

function present(request: DialogRequest, done: () => void): void {
  const { kind, options } = request;
  const dismissible = options.dismissible !== false;
  const input =
    kind === 'prompt'
      ? el('input', {
          className: 'custom-dialog-input',
          attrs: { type: 'text', placeholder: options.placeholder ?? '' },
        })
      : null;
  if (input) input.value = options.defaultValue ?? '';

  const cancel =
    kind !== 'alert' && options.showCancelButton !== false
      ? el('button', {
          className: 'custom-dialog-btn custom-dialog-cancel',
          text: options.cancelText ?? (english() ? 'Cancel' : '取消'),
          attrs: { type: 'button' },
        })
      : null;
  const confirmButton = el('button', {
    className: 'custom-dialog-btn custom-dialog-confirm',
    text: options.confirmText ?? (english() ? 'OK' : '确定'),
    attrs: { type: 'button' },
  });
  const close = options.showCloseButton
    ? el('button', {
        className: 'custom-dialog-close',
        text: '×',
        attrs: { type: 'button', 'aria-label': english() ? 'Close' : '关闭' },
      })
    : null;
  const box = el(
    'div',
    {
      className: `custom-dialog-box${isNightMode() ? ' night' : ''}`,
      attrs: { role: 'dialog', 'aria-modal': 'true' },
    },
    [
      close,
      textBlock('h3', 'custom-dialog-title', options.title ?? ''),
      textBlock('p', 'custom-dialog-message', request.message),
      input,
      el('div', { className: 'custom-dialog-buttons' }, [cancel, confirmButton]),
    ],
  );
  // Scripts outside the page find the dialog shown by this id; only one is shown at a time.
  const overlay = el('div', { className: 'custom-dialog-overlay', attrs: { id: PROMISE_DIALOG_CONTAINER_ID } }, [box]);
  // Escape and the backdrop may each be switched off; both dismiss with the cancel answer.
  const dialog = openDialog<unknown>(overlay, {
    dismissValue: CANCEL_RESULT[kind],
    escapeCloses: dismissible && options.closeOnEsc !== false,
    backdropCloses: dismissible && options.closeOnOverlay !== false,
    closeButtons: [cancel, close],
    focus: input ?? confirmButton,
  });
  confirmButton.addEventListener('click', () =>
    dialog.close(kind === 'alert' ? undefined : kind === 'confirm' ? true : input!.value),
  );
  input?.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.isComposing) {
      event.preventDefault();
      dialog.close(input.value);
    }
  });
  void dialog.result.then((value) => {
    request.resolve(value);
    done();
  });
}

const queue = new DialogQueue<DialogRequest>((request, done) => {
  try {
    present(request, done);
  } catch (error) {
    // A dialog never rejects and never blocks the ones behind it.
    console.error('Failed to show dialog:', error);
    request.resolve(CANCEL_RESULT[request.kind]);
    done();
  }
});

function ask<T>(kind: DialogKind, message: unknown, options: DialogOptions | undefined): Promise<T> {
  return new Promise<T>((resolve) => {
    queue.enqueue({ kind, message, options: options ?? {}, resolve: resolve as (value: unknown) => void });
  });
}

/** Resolves with no value when confirmed, with false when dismissed. */
export const customAlert = (message: unknown, options?: DialogOptions) =>
  ask<undefined | false>('alert', message, options);
/** Resolves true when confirmed, false for cancel, close, Escape or a click beside the box. */
export const customConfirm = (message: unknown, options?: DialogOptions) => ask<boolean>('confirm', message, options);
/** Resolves with the input's text (possibly empty) when confirmed, null when dismissed. */
export const customPrompt = (message: unknown, options?: DialogOptions) =>
  ask<string | null>('prompt', message, options);
