// Page start-up, screen modes, top notices, the cookie notice and the video-call dialog.

import { initCookieNotice } from './cookieNotice';
import { runStartup } from './startup';

export function installStartup(): void {
  // The page is parsed when modules run, so the cookie notice is set up now.
  initCookieNotice();
  document.addEventListener('DOMContentLoaded', runStartup);
}
