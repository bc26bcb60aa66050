// The shortcut rows of the settings dialog, and collecting them when the dialog is saved.

import { customAlert } from '../messages/dialogs';
import { byId, el } from '../dom';
import { fillPlaceholders } from '../i18n';
import { label, text } from '../i18n/lookup';
import { collectShortcuts, pageShortcutActions } from './catalogue';
import { currentShortcuts } from './menuLabels';
import { normalizeShortcut, shortcutOfKeyPress } from './shortcutText';

const ACTION_ATTRIBUTE = 'data-shortcut-action-id';

function shortcutInputs(): HTMLInputElement[] {
  return [
    ...(byId('keyboardShortcutsSettings')?.querySelectorAll<HTMLInputElement>(`input[${ACTION_ATTRIBUTE}]`) ?? []),
  ];
}

/**
 * A combination pressed with Ctrl, Alt or Meta is taken as it is; anything else is typed, so
 * "F" or "cmd+shift+z" can be written out and editing keys keep working.
 */
function capturePressedCombination(event: KeyboardEvent): void {
  if (event.isComposing || !(event.ctrlKey || event.metaKey || event.altKey)) return;
  const shortcut = shortcutOfKeyPress(event);
  if (!shortcut) return;
  event.preventDefault();
  (event.currentTarget as HTMLInputElement).value = shortcut;
}

export function renderShortcutSettings(): void {
  const container = byId('keyboardShortcutsSettings');
  if (!container) return;
  const shortcuts = currentShortcuts();
  container.replaceChildren(
    ...pageShortcutActions().map((action) => {
      const inputId = `keyboardShortcutInput_${action.id}`;
      const input = el('input', {
        id: inputId,
        className: 'form-control',
        attrs: {
          type: 'text',
          placeholder: action.defaultValue,
          [ACTION_ATTRIBUTE]: action.id,
          autocomplete: 'off',
          spellcheck: 'false',
        },
        on: { keydown: capturePressedCombination },
      });
      input.value = shortcuts[action.id] ?? '';
      return el('div', { className: 'shortcut-setting-row' }, [
        el('label', { text: label(action.textKey), attrs: { for: inputId, 'data-i18n': action.textKey } }),
        input,
      ]);
    }),
  );
}

/** How the snapshot sees each row: normalised, or upper-cased when it does not normalise. */
export function readShortcutInputs(): string[] {
  return shortcutInputs().map((input) => {
    const value = input.value.trim();
    return value && (normalizeShortcut(value) || value.toUpperCase());
  });
}

/**
 * The map to save, or null after telling the user which row is invalid or conflicting (the
 * row is focused and selected so it can be corrected at once).
 */
export async function collectShortcutSettings(): Promise<Record<string, string> | null> {
  const inputs = shortcutInputs();
  if (inputs.length === 0) return currentShortcuts();
  const result = collectShortcuts(
    pageShortcutActions(),
    inputs.map((input) => ({ actionId: input.getAttribute(ACTION_ATTRIBUTE) ?? '', value: input.value })),
  );
  if (result.ok) return result.shortcuts;
  const message =
    result.problem === 'invalid'
      ? fillPlaceholders(text('keyboardShortcutInvalid', '快捷键格式无效：{value}'), { value: result.text })
      : fillPlaceholders(text('keyboardShortcutConflict', '快捷键冲突：{shortcut} 已用于多个操作'), {
          shortcut: result.text,
        });
  await customAlert(message);
  const input = inputs.find((candidate) => candidate.getAttribute(ACTION_ATTRIBUTE) === result.actionId);
  input?.focus();
  input?.select();
  return null;
}
