// The account's form dialogs (password change, account deletion): a header, labelled fields, a
// message line and two buttons, built once inside the page's overlay and shown through the one
// dialog helper. The submit action answers the message to show; the dialog stays until the user
// closes it or the action closes it.

import { openDialog, type Dialog } from '../../shell/dialogs/dialog';
import { byId, el } from '../../shell/dom';
import type { DictionaryKey } from '../../shell/i18n';
import {
  button,
  clearFields,
  fieldValue,
  fillPanel,
  formField,
  messageLine,
  modalHeader,
  setMessageLine,
  textInput,
  translated,
  type LineState,
} from './dialogParts';

export interface FormField {
  id: string;
  labelKey: DictionaryKey;
  type: 'text' | 'password';
  placeholderKey: DictionaryKey;
  autocomplete: string;
}

export interface FormDialogSpec {
  overlayId: string;
  titleKey: DictionaryKey;
  closeId: string;
  warningKey?: DictionaryKey;
  fields: readonly FormField[];
  messageId: string;
  cancelId: string;
  submitId: string;
  submitKey: DictionaryKey;
  danger?: boolean;
  /** Runs on submit with the fields' values by id; answers what to say, and whether to close. */
  submit: (values: Record<string, string>) => Promise<{ message: string; state: LineState; close?: boolean }>;
}

export interface FormDialog {
  show(): void;
  hide(): void;
}

function build(spec: FormDialogSpec, submit: () => void): HTMLElement | null {
  const overlay = fillPanel(spec.overlayId, 'account-modal', () =>
    [
      modalHeader(spec.titleKey, spec.closeId),
      spec.warningKey ? translated('p', spec.warningKey, { className: 'account-warning' }) : null,
      ...spec.fields.map((field) =>
        formField(field.labelKey, textInput(field.id, field.type, field.placeholderKey, field.autocomplete)),
      ),
      messageLine(spec.messageId),
      el('div', { className: 'modal-buttons' }, [
        button(spec.cancelId, 'cancel', 'modal-secondary-btn'),
        button(spec.submitId, spec.submitKey, spec.danger ? 'modal-danger-btn' : 'modal-primary-btn'),
      ]),
    ].filter((node): node is HTMLElement => node !== null),
  );
  byId(spec.submitId)?.addEventListener('click', submit);
  return overlay;
}

/** A form dialog, built inside its overlay on first use; `show` opens it with empty fields. */
export function formDialog(spec: FormDialogSpec): FormDialog {
  const ids = spec.fields.map((field) => field.id);
  let overlay: HTMLElement | null = null;
  let dialog: Dialog<void> | null = null;
  let busy = false;
  const hide = () => dialog?.close();
  const submit = () => {
    if (busy) return;
    busy = true;
    const values = Object.fromEntries(ids.map((id) => [id, fieldValue(id)]));
    void spec
      .submit(values)
      .then(({ message, state, close }) => {
        setMessageLine(spec.messageId, message, state);
        if (close) hide();
        else if (state === 'success') clearFields(ids);
      })
      .finally(() => {
        busy = false;
      });
  };
  return {
    show() {
      overlay ??= build(spec, submit);
      if (!overlay || dialog) return;
      clearFields(ids);
      setMessageLine(spec.messageId, '', 'plain');
      dialog = openDialog<void>(overlay, {
        dismissValue: undefined,
        closeButtons: [byId(spec.closeId), byId(spec.cancelId)],
        focus: byId(ids[0] ?? ''),
      });
      void dialog.result.then(() => {
        dialog = null;
      });
    },
    hide,
  };
}
