import { describe, expect, it } from 'vitest';
import {
  COOKIE_NOTICE_TIME_ZONES,
  createAppSessionId,
  isMobileUserAgent,
  needsCookieNotice,
  offsetsFitCookieZones,
  nightModeFor,
  startsInFileManagement,
} from './environment';

describe('start-up decisions', () => {
  it('recognises mobile user agents', () => {
    expect(isMobileUserAgent('Mozilla/5.0 (iPhone; CPU iPhone OS 17_0)')).toBe(true);
    expect(isMobileUserAgent('Mozilla/5.0 (X11; Linux x86_64) Chrome/156')).toBe(false);
  });

  it('makes session ids of the fixed form', () => {
    let call = 0;
    const id = createAppSessionId(1700000000000, () => [0, 0.5, 0.999, 0.1][call++ % 4]!);
    expect(id).toBe('session_1700000000000_0iz30iz3');
    expect(createAppSessionId(1)).toMatch(/^session_1_[0-9a-z]{8}$/);
  });

  it.each([
    [false, 'fileList', true],
    [true, 'fileList', false],
    [false, 'lastEdited', false],
    [false, undefined, false],
  ])('share link %s with opening %s → file management %s', (share, opening, expected) => {
    expect(startsInFileManagement(share, opening)).toBe(expected);
  });

  it.each([
    ['dark', false, true],
    ['light', true, false],
    ['system', true, true],
    ['system', false, false],
    [undefined, true, true],
    ['sepia', true, false],
  ])('theme %s with platform dark %s → night %s', (mode, prefersDark, expected) => {
    expect(nightModeFor(mode, prefersDark)).toBe(expected);
  });

  it('shows the cookie notice only in the 28 listed zones and only until accepted', () => {
    expect(COOKIE_NOTICE_TIME_ZONES).toHaveLength(28);
    expect(new Set(COOKIE_NOTICE_TIME_ZONES).size).toBe(28);
    expect(needsCookieNotice('Europe/Paris', null)).toBe(true);
    expect(needsCookieNotice('Europe/Nicosia', 'false')).toBe(true);
    expect(needsCookieNotice('Europe/Paris', 'true')).toBe(false);
    expect(needsCookieNotice('Europe/Zurich', null)).toBe(false);
    expect(needsCookieNotice(null, null)).toBe(false);
  });

  it.each([
    ['Europe/London', 0, -60, true],
    ['Europe/Athens', -120, -180, true],
    ['Asia/Shanghai', -480, -480, false],
    ['America/New_York', 300, 240, false],
    ['Europe/Moscow', -180, -180, true],
    ['Atlantic/Azores', 60, 0, false],
  ])('offsets of %s (%i, %i) may be a listed zone: %s', (_zone, january, july, expected) => {
    expect(offsetsFitCookieZones(january, july)).toBe(expected);
  });
});
