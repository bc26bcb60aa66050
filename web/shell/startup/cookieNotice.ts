// The cookie notice, shown to users in the listed European time zones until they accept.

import { byId } from '../dom';
import { readStored, writeStored } from '../storage';
import { STORAGE_KEYS } from '../storageKeys';
import { needsCookieNotice, offsetsFitCookieZones } from './environment';

function platformTimeZone(): string | null {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || null;
  } catch {
    return null;
  }
}

function outsideCookieZones(): boolean {
  const year = new Date().getFullYear();
  return !offsetsFitCookieZones(new Date(year, 0, 1).getTimezoneOffset(), new Date(year, 6, 1).getTimezoneOffset());
}

function showIfNeeded(): void {
  const banner = byId('cookieConsentBanner');
  const consent = readStored(STORAGE_KEYS.cookieConsent);
  if (!banner || consent === 'true' || outsideCookieZones()) return;
  if (!needsCookieNotice(platformTimeZone(), consent)) return;
  banner.classList.add('show');
  byId('acceptCookiesBtn')?.addEventListener('click', () => {
    writeStored(STORAGE_KEYS.cookieConsent, 'true');
    banner.classList.remove('show');
  });
}

/** Checks once the page is idle: reading the zone name must not hold up the start-up. */
export function initCookieNotice(): void {
  if (typeof window.requestIdleCallback === 'function') window.requestIdleCallback(showIfNeeded, { timeout: 1000 });
  else setTimeout(showIfNeeded, 50);
}
