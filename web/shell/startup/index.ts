// Page start-up, screen modes, top notices, the cookie notice and the video-call dialog.

import { initCookieNotice } from './cookieNotice';
import { openSharedDocumentWhenReady, installStartupOperations, runStartup } from './startup';
import {
  hideTopNoticeBanner,
  initTopNoticeBanner,
  showGuestNoticeBanner,
  showNetworkErrorBanner,
  showTopNoticeBanner,
} from './topNotice';
import { openVideoCallDialog } from './videoCall';

export function installStartup(): void {
  installStartupOperations();
  Object.assign(window, {
    initTopNoticeBanner,
    showTopNoticeBanner,
    hideTopNoticeBanner,
    showGuestNoticeBanner,
    showNetworkErrorBanner,
    openVideoCallDialog,
  });
  // The page is parsed when modules run, so the cookie notice is set up now.
  initCookieNotice();
  document.addEventListener('DOMContentLoaded', runStartup);
  document.addEventListener('DOMContentLoaded', openSharedDocumentWhenReady);
}
