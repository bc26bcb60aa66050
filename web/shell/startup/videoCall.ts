// The video-call dialog: the collaboration page in a frame allowed to use camera and microphone,
// shown through the dialog helper (Escape and the overlay close it like any layer).

import { COLLABORATION_PAGE } from '../../config';
import { openDialog } from '../dialogs/dialog';
import { byId } from '../dom';
import { isNightMode } from '../theme/nightMode';

export function openVideoCallDialog(): void {
  const overlay = byId('videoCallModalOverlay');
  const frame = byId<HTMLIFrameElement>('videoCallIframe');
  if (!overlay || !frame || overlay.classList.contains('show')) return;
  frame.src = COLLABORATION_PAGE + (isNightMode() ? '?darkMode=true' : '');
  const close = byId('closeVideoCallBtn');
  const dialog = openDialog<void>(overlay, { dismissValue: undefined, closeButtons: [close], focus: close });
  // Clearing the address ends the call inside the frame.
  void dialog.result.then(() => frame.removeAttribute('src'));
}
