// Transient feedback: messages, the sync-status indicator and the upload-status line. Text is
// always shown as text. All three share one column below the top toolbar and its notice banner,
// so none covers another or the banner.

import { byId, el } from '../dom';
import { serviceMessageText } from '../i18n/serviceMessages';

export type MessageType = 'info' | 'success' | 'error' | 'warning';
export type SyncState = 'syncing' | 'success' | 'error';
export type UploadStatusType = 'info' | 'success' | 'error';

const MESSAGE_LIFETIME_MS = 3000;
const SYNC_RESULT_LIFETIME_MS = 2000;

const STACK_ID = 'messageStack';

/** The column every transient line goes into, made on first use. */
function messageStack(): HTMLElement {
  const existing = byId(STACK_ID);
  if (existing) return existing;
  const stack = el('div', { id: STACK_ID, className: 'message-stack' });
  document.body.appendChild(stack);
  return stack;
}

/**
 * Shows a message for 3 s at the top centre, below the messages still shown. A message the
 * service is known to send appears in the interface language.
 */
export function showMessage(text: unknown, type: MessageType = 'info'): void {
  const node = el('div', {
    className: `toast-message toast-${type}`,
    text: serviceMessageText(String(text ?? '')),
    attrs: { role: 'status' },
  });
  messageStack().appendChild(node);
  setTimeout(() => node.remove(), MESSAGE_LIFETIME_MS);
}

let syncHideTimer: ReturnType<typeof setTimeout> | undefined;

/**
 * Shows the sync indicator. "syncing" stays until the next call; "success" and "error" hide
 * after 2 s unless another state replaced them meanwhile.
 */
export function showSyncStatus(text: unknown, state: SyncState = 'syncing'): void {
  const indicator = byId('syncStatus');
  const label = byId('syncText');
  if (!indicator || !label) return;
  // The page's indicator moves to the head of the column the first time it is shown.
  const stack = messageStack();
  if (indicator.parentElement !== stack) stack.prepend(indicator);
  clearTimeout(syncHideTimer);
  indicator.className = `sync-status ${state}`;
  label.textContent = String(text ?? '');
  indicator.classList.add('syncing');
  if (state === 'success' || state === 'error') {
    syncHideTimer = setTimeout(() => indicator.classList.remove('syncing'), SYNC_RESULT_LIFETIME_MS);
  }
}

/** Shows one upload-status line for 3 s, replacing any line still shown. */
export function showUploadStatus(text: unknown, type: UploadStatusType = 'info'): void {
  document.querySelectorAll('.upload-status').forEach((node) => node.remove());
  const node = el('div', { className: `upload-status ${type}`, text: String(text ?? ''), attrs: { role: 'status' } });
  messageStack().appendChild(node);
  setTimeout(() => node.remove(), MESSAGE_LIFETIME_MS);
}
