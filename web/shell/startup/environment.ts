// Start-up decisions that need no DOM: device, session id, start mode, theme, cookie notice.

const MOBILE_USER_AGENT = /Android|webOS|iPhone|iPad|iPod|BlackBerry|IEMobile|Opera Mini/i;

export function isMobileUserAgent(userAgent: string): boolean {
  return MOBILE_USER_AGENT.test(userAgent);
}

/** "session_" + milliseconds + "_" + 8 random base-36 characters. */
export function createAppSessionId(now: number, random: () => number = Math.random): string {
  let suffix = '';
  while (suffix.length < 8) suffix += Math.floor(random() * 36).toString(36);
  return `session_${now}_${suffix}`;
}

/** File-management start: only without a share link and when the setting asks for the list. */
export function startsInFileManagement(hasShareLink: boolean, defaultFileOpening: unknown): boolean {
  return !hasShareLink && defaultFileOpening === 'fileList';
}

/** Night for "dark", the platform's preference for "system" (also when unset), else day. */
export function nightModeFor(themeMode: unknown, platformPrefersDark: boolean): boolean {
  const mode = themeMode || 'system';
  if (mode === 'system') return platformPrefersDark;
  return mode === 'dark';
}

/** Time zones whose users see the cookie notice until they accept it. */
export const COOKIE_NOTICE_TIME_ZONES: readonly string[] = [
  'Europe/London',
  'Europe/Dublin',
  'Europe/Lisbon',
  'Europe/Madrid',
  'Europe/Paris',
  'Europe/Berlin',
  'Europe/Rome',
  'Europe/Warsaw',
  'Europe/Athens',
  'Europe/Helsinki',
  'Europe/Riga',
  'Europe/Vilnius',
  'Europe/Tallinn',
  'Europe/Bucharest',
  'Europe/Sofia',
  'Europe/Zagreb',
  'Europe/Budapest',
  'Europe/Prague',
  'Europe/Bratislava',
  'Europe/Ljubljana',
  'Europe/Vienna',
  'Europe/Brussels',
  'Europe/Amsterdam',
  'Europe/Luxembourg',
  'Europe/Copenhagen',
  'Europe/Stockholm',
  'Europe/Malta',
  'Europe/Nicosia',
];

/**
 * A cheap first test before asking for the zone name, which costs the platform tens of
 * milliseconds at start-up: every listed zone lies between UTC and UTC+3 all year. Offsets are
 * minutes as Date#getTimezoneOffset gives them (negative east of Greenwich).
 */
export function offsetsFitCookieZones(januaryOffset: number, julyOffset: number): boolean {
  return [januaryOffset, julyOffset].every((offset) => offset <= 0 && offset >= -180);
}

export function needsCookieNotice(timeZone: string | null, consent: string | null): boolean {
  return consent !== 'true' && timeZone !== null && COOKIE_NOTICE_TIME_ZONES.includes(timeZone);
}
