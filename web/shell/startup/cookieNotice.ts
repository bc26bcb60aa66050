// The cookie notice, shown to users in the listed European time zones until they accept.

import { byId } from '../dom';
import { readStored, writeStored } from '../storage';
import { needsCookieNotice } from './environment';

function platformTimeZone(): string | null {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || null;
  } catch {
    return null;
  }
}

export function initCookieNotice(): void {
  const banner = byId('cookieConsentBanner');
  if (!banner || !needsCookieNotice(platformTimeZone(), readStored('cookieConsent'))) return;
  banner.classList.add('show');
  byId('acceptCookiesBtn')?.addEventListener('click', () => {
    writeStored('cookieConsent', 'true');
    banner.classList.remove('show');
  });
}
