// Compares the program's version with the latest one on the static file host and offers the
// download. Runs in the desktop program only, unless forced (the about dialog's manual check).

import { APP_VERSION, PRODUCT_SITE, STATIC_FILE_HOST } from '../config';
import { customConfirm } from '../shell/messages/dialogs';
import { readStored, removeStored, writeStored } from '../shell/storage';
import { STORAGE_KEYS } from '../shell/storageKeys';
import { clientDownloadLinks, platformForUserAgent, type ClientDownloadLinks } from './downloadLinks';
import { isDesktopProgram } from './shellInterface';
import { compareVersions, normalizeVersion } from './version';

const CHECKED_AT_KEY = STORAGE_KEYS.versionCheckedAt;
const DISMISSED_KEY = STORAGE_KEYS.versionDismissed;
/** Automatic checks run at most once per this many milliseconds (6 hours). */
export const VERSION_CHECK_INTERVAL_MS = 21600000;

export interface VersionCheckAnswer {
  code: number;
  message: string;
  data: { status: string; runtime?: string; currentVersion?: string; latestVersion?: string };
}

export function getCurrentAppVersion(): string {
  return normalizeVersion(APP_VERSION);
}

export function getClientDownloadLinks(): ClientDownloadLinks {
  return clientDownloadLinks(STATIC_FILE_HOST);
}

function downloadTarget(): string {
  if (!isDesktopProgram()) return `${PRODUCT_SITE}/intro.html`;
  return getClientDownloadLinks()[platformForUserAgent(navigator.userAgent)];
}

function promptTexts(current: string, latest: string) {
  const english = (window.i18n?.getLanguage?.() ?? 'zh') === 'en';
  return english
    ? {
        title: 'Update Available',
        message: [
          'A new version is available.',
          '',
          `Current version: ${current}`,
          `Latest version: ${latest}`,
          '',
          'Update now?',
        ],
        confirmText: 'Update',
        cancelText: 'Later',
      }
    : {
        title: '发现新版本',
        message: ['检测到新版本。', '', `当前版本：${current}`, `最新版本：${latest}`, '', '是否立即更新？'],
        confirmText: '立即更新',
        cancelText: '稍后',
      };
}

async function askToUpdate(current: string, latest: string): Promise<boolean> {
  const texts = promptTexts(current, latest);
  const message = texts.message.join('\n');
  return customConfirm(message, {
    title: texts.title,
    confirmText: texts.confirmText,
    cancelText: texts.cancelText,
    showCloseButton: true,
  });
}

async function fetchLatestVersion(): Promise<string> {
  const response = await fetch(`${STATIC_FILE_HOST}/version.txt`, { method: 'GET', cache: 'no-store' });
  if (!response.ok) throw new Error(`Version fetch failed: ${response.status}`);
  return normalizeVersion(await response.text());
}

function checkedRecently(now: number): boolean {
  const last = Number(readStored(CHECKED_AT_KEY));
  return Number.isFinite(last) && last > 0 && now - last < VERSION_CHECK_INTERVAL_MS;
}

/** Never rejects: every outcome is an answer, see VersionCheckAnswer's statuses. */
export async function checkNativeAppVersionUpdate(options: { force?: boolean } = {}): Promise<VersionCheckAnswer> {
  const force = options?.force === true;
  if (!isDesktopProgram() && !force) {
    return { code: 200, message: 'skip non-native runtime', data: { status: 'skipped', runtime: 'web' } };
  }
  const now = Date.now();
  if (!force && checkedRecently(now)) {
    return { code: 200, message: 'skip by interval', data: { status: 'skipped-interval' } };
  }
  // Recorded before fetching, so a failing check also waits for the next interval.
  writeStored(CHECKED_AT_KEY, String(now));

  const currentVersion = getCurrentAppVersion();
  if (!currentVersion) return { code: 500, message: 'current version unavailable', data: { status: 'error' } };

  let latestVersion: string;
  try {
    latestVersion = await fetchLatestVersion();
  } catch (error) {
    console.error('[version-check] Failed to fetch remote version:', error);
    return { code: 500, message: 'fetch remote version failed', data: { status: 'error', currentVersion } };
  }
  if (!latestVersion)
    return { code: 500, message: 'remote version is empty', data: { status: 'error', currentVersion } };

  const versions = { currentVersion, latestVersion };
  if (compareVersions(latestVersion, currentVersion) <= 0) {
    removeStored(DISMISSED_KEY);
    return { code: 200, message: 'already latest', data: { status: 'already-latest', ...versions } };
  }
  if (!force && normalizeVersion(readStored(DISMISSED_KEY)) === latestVersion) {
    return { code: 200, message: 'dismissed already', data: { status: 'dismissed', ...versions } };
  }
  if (await askToUpdate(currentVersion, latestVersion)) {
    removeStored(DISMISSED_KEY);
    window.open(downloadTarget(), '_blank', 'noopener,noreferrer');
    return { code: 200, message: 'update accepted', data: { status: 'update-accepted', ...versions } };
  }
  writeStored(DISMISSED_KEY, latestVersion);
  return { code: 200, message: 'update deferred', data: { status: 'update-deferred', ...versions } };
}
