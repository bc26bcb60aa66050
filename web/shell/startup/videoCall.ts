// The video-call dialog: the collaboration page in a frame allowed to use camera and microphone.

import { COLLABORATION_PAGE } from '../../config';
import { byId } from '../dom';
import { isNightMode } from '../theme/nightMode';

export function openVideoCallDialog(): void {
  const overlay = byId('videoCallModalOverlay');
  const frame = byId<HTMLIFrameElement>('videoCallIframe');
  if (!overlay || !frame) return;
  frame.src = COLLABORATION_PAGE + (isNightMode() ? '?darkMode=true' : '');
  overlay.classList.add('show');
}

function closeVideoCallDialog(): void {
  byId('videoCallModalOverlay')?.classList.remove('show');
  // Clearing the address ends the call inside the frame.
  byId<HTMLIFrameElement>('videoCallIframe')?.removeAttribute('src');
}

export function bindVideoCallDialog(): void {
  const overlay = byId('videoCallModalOverlay');
  byId('closeVideoCallBtn')?.addEventListener('click', closeVideoCallDialog);
  overlay?.addEventListener('click', (event) => {
    if (event.target === overlay) closeVideoCallDialog();
  });
}
