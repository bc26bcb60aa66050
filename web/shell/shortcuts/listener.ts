// The one page-wide keydown listener that runs shortcuts. It listens in the capture phase so a
// shortcut wins over the editor's own key bindings, and it keeps out of the way of typing: form
// fields never trigger shortcuts, nothing runs behind an open dialog, and plain-letter shortcuts
// stay letters in the editor.

import { byId } from '../dom';
import { runCommand } from '../features/installed';
import { findShortcutAction, pageShortcutActions, type ShortcutAction } from './catalogue';
import { currentShortcuts } from './menuLabels';
import { shortcutOfKeyPress } from './shortcutText';

const EDITOR = '#vditor, .vditor, .vditor-content';
const FORM_FIELDS = 'input, textarea, select';
const DIALOGS = '.modal-overlay.show, .custom-dialog-overlay, .action-sheet.show';

function isTypingTarget(target: Element): boolean {
  return !!target.closest(FORM_FIELDS) || (target instanceof HTMLElement && target.isContentEditable);
}

function runShortcutAction(action: ShortcutAction): void {
  const button = action.toolbarButtonId ? byId(action.toolbarButtonId) : null;
  if (button) button.click();
  else runCommand(action.command, 'KeyboardShortcut');
}

function onKeydown(event: KeyboardEvent): void {
  if (event.defaultPrevented || event.isComposing) return;
  const target = event.target instanceof Element ? event.target : null;
  const inEditor = !!target?.closest(EDITOR);
  if (target && !inEditor && isTypingTarget(target)) return;
  if (document.querySelector(DIALOGS)) return;
  const action = findShortcutAction(pageShortcutActions(), currentShortcuts(), shortcutOfKeyPress(event));
  if (!action || (inEditor && !action.allowInEditor)) return;
  event.preventDefault();
  event.stopPropagation();
  try {
    runShortcutAction(action);
  } catch (error) {
    console.error('[KeyboardShortcut] action failed:', action.id, error);
  }
}

let installed = false;

export function installShortcutListener(): void {
  if (installed) return;
  installed = true;
  document.addEventListener('keydown', onKeydown, true);
}
