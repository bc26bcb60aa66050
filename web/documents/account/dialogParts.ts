// Building blocks of the account dialogs: header, labelled fields, message lines, and the ways
// a dialog is dismissed (close button, backdrop, Escape). Labels carry their dictionary keys so
// the translation pass renews them with the rest of the page.

import { byId, el } from '../../shell/dom';
import type { DictionaryKey } from '../../shell/i18n';
import { label } from '../../shell/i18n/lookup';
import { serviceMessageText } from '../../shell/i18n/serviceMessages';

export function translated<K extends 'span' | 'h3' | 'p' | 'label' | 'button' | 'div'>(
  tag: K,
  key: DictionaryKey,
  options: { id?: string; className?: string; attrs?: Record<string, string> } = {},
): HTMLElementTagNameMap[K] {
  return el(tag, { ...options, text: label(key), attrs: { ...options.attrs, 'data-i18n': key } });
}

export function modalHeader(titleKey: DictionaryKey, closeId: string, titleId?: string): HTMLElement {
  return el('div', { className: 'modal-header' }, [
    translated('h3', titleKey, titleId ? { id: titleId } : {}),
    el('button', {
      id: closeId,
      className: 'modal-close',
      html: '&times;',
      attrs: { type: 'button', 'data-i18n-title': 'close', title: label('close') },
    }),
  ]);
}

export function textInput(
  id: string,
  type: 'text' | 'password',
  placeholderKey: DictionaryKey,
  autocomplete: string,
): HTMLInputElement {
  return el('input', {
    id,
    className: 'form-control',
    attrs: { type, placeholder: label(placeholderKey), 'data-i18n-placeholder': placeholderKey, autocomplete },
  });
}

export function formField(labelKey: DictionaryKey, input: HTMLInputElement, extra: (Node | null)[] = []): HTMLElement {
  return el('div', { className: 'form-group' }, [
    translated('label', labelKey, { attrs: { for: input.id } }),
    input,
    ...extra,
  ]);
}

export function button(id: string, key: DictionaryKey, className: string): HTMLButtonElement {
  return translated('button', key, { id, className, attrs: { type: 'button' } });
}

export function messageLine(id: string): HTMLElement {
  return el('div', { id, className: 'modal-message' });
}

export type LineState = 'plain' | 'success' | 'error';

/** Text only: server messages and user names never become markup; known service messages are translated. */
export function setMessageLine(id: string, message: string, state: LineState): void {
  const line = byId(id);
  if (!line) return;
  line.textContent = serviceMessageText(message);
  line.className = state === 'plain' ? 'modal-message' : `modal-message ${state}`;
}

export function fieldValue(id: string): string {
  return byId<HTMLInputElement>(id)?.value.trim() ?? '';
}

export function clearFields(ids: readonly string[]): void {
  for (const id of ids) {
    const input = byId<HTMLInputElement>(id);
    if (input) input.value = '';
  }
}

/** Fills the overlay's panel once; later calls keep what the user typed. */
export function fillPanel(overlayId: string, className: string, build: () => Node[]): HTMLElement | null {
  const overlay = byId(overlayId);
  const panel = overlay?.querySelector<HTMLElement>('.modal');
  if (!overlay || !panel) return null;
  if (!panel.hasChildNodes()) {
    panel.classList.add(className);
    panel.append(...build());
  }
  return overlay;
}
