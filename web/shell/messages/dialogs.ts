// Promise dialogs: customAlert, customConfirm and customPrompt, queued one at a time.
// Titles and messages go through dialogTextLines, so "<br>" breaks lines and nothing else
// becomes markup; the prompt's default value and placeholder are plain text.

import { el } from '../dom';
import { DialogQueue } from './dialogQueue';
import { dialogTextLines } from './strings';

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

function container(): HTMLElement {
  let node = document.getElementById('customDialogContainer');
  if (!node) {
    node = el('div', { id: 'customDialogContainer', className: 'custom-dialog-container' });
    document.body.appendChild(node);
  }
  return node;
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
  const escCloses = dismissible && options.closeOnEsc !== false;
  const overlayCloses = dismissible && options.closeOnOverlay !== false;
  const host = container();
  // Whoever was typing (the editor, a form) gets the focus back once the dialog is answered.
  const previousFocus = document.activeElement instanceof HTMLElement ? document.activeElement : null;

  let settled = false;
  const input =
    kind === 'prompt'
      ? el('input', { className: 'custom-dialog-input', attrs: { type: 'text', placeholder: options.placeholder ?? '' } })
      : null;
  if (input) input.value = options.defaultValue ?? '';

  const onKeydown = (event: KeyboardEvent) => {
    if (event.key !== 'Escape' || !escCloses) return;
    event.preventDefault();
    event.stopPropagation();
    finish(CANCEL_RESULT[kind]);
  };
  function finish(value: unknown): void {
    if (settled) return;
    settled = true;
    document.removeEventListener('keydown', onKeydown, true);
    host.classList.remove('show');
    host.replaceChildren();
    if (previousFocus?.isConnected) previousFocus.focus({ preventScroll: true });
    request.resolve(value);
    done();
  }
  const confirmValue = () => (kind === 'alert' ? undefined : kind === 'confirm' ? true : input!.value);

  const buttons = el('div', { className: 'custom-dialog-buttons' });
  if (kind !== 'alert' && options.showCancelButton !== false) {
    buttons.append(
      el('button', {
        className: 'custom-dialog-btn custom-dialog-cancel',
        text: options.cancelText ?? (english() ? 'Cancel' : '取消'),
        attrs: { type: 'button' },
        on: { click: () => finish(CANCEL_RESULT[kind]) },
      }),
    );
  }
  const confirmButton = el('button', {
    className: 'custom-dialog-btn custom-dialog-confirm',
    text: options.confirmText ?? (english() ? 'OK' : '确定'),
    attrs: { type: 'button' },
    on: { click: () => finish(confirmValue()) },
  });
  buttons.append(confirmButton);

  input?.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.isComposing) {
      event.preventDefault();
      finish(input.value);
    }
  });

  const box = el('div', { className: `custom-dialog-box${window.nightMode === true ? ' night' : ''}`, attrs: { role: 'dialog', 'aria-modal': 'true' } }, [
    options.showCloseButton
      ? el('button', {
          className: 'custom-dialog-close',
          text: '×',
          attrs: { type: 'button', 'aria-label': english() ? 'Close' : '关闭' },
          on: { click: () => finish(CANCEL_RESULT[kind]) },
        })
      : null,
    textBlock('h3', 'custom-dialog-title', options.title ?? ''),
    textBlock('p', 'custom-dialog-message', request.message),
    input,
    buttons,
  ]);
  const overlay = el('div', { className: 'custom-dialog-overlay' }, [box]);
  overlay.addEventListener('click', (event) => {
    if (event.target === overlay && overlayCloses) finish(CANCEL_RESULT[kind]);
  });

  host.replaceChildren(overlay);
  host.classList.add('show');
  document.addEventListener('keydown', onKeydown, true);
  if (input) setTimeout(() => input.focus(), 100);
  else confirmButton.focus();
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
export const customAlert = (message: unknown, options?: DialogOptions) => ask<undefined | false>('alert', message, options);
/** Resolves true when confirmed, false for cancel, close, Escape or a click beside the box. */
export const customConfirm = (message: unknown, options?: DialogOptions) => ask<boolean>('confirm', message, options);
/** Resolves with the input's text (possibly empty) when confirmed, null when dismissed. */
export const customPrompt = (message: unknown, options?: DialogOptions) => ask<string | null>('prompt', message, options);
