// Where the Quillory service is. The built-in addresses are build settings (config.ts); a page
// can override them with window.API_BASE_URL / window.APP_ORIGIN or the local-storage keys
// "apiBaseUrl" / "appOrigin".

import { API_BASE, SERVICE_ORIGIN } from '../../config';
import { isDesktopProgram } from '../../bridge/shellInterface';
import { readStored } from '../../shell/storage';
import { STORAGE_KEYS } from '../../shell/storageKeys';

/** Drops one trailing "/" and collapses a doubled "/api/api" segment; empty gives "api". */
export function normalizeApiBase(value: string): string {
  const trimmed = value.replace(/\/$/, '').replace(/\/api\/api(?=\/|$)/g, '/api');
  return trimmed || 'api';
}

/** The API base next to a page: its folder plus "api", unless the folder already is /api. */
export function apiBaseBesidePage(origin: string, pathname: string): string {
  const folder = origin + pathname.slice(0, pathname.lastIndexOf('/') + 1);
  if (/\/api\/?$/.test(folder)) return normalizeApiBase(folder);
  return normalizeApiBase(`${folder.endsWith('/') ? folder : `${folder}/`}api`);
}

/** In the desktop program, from a file or on this machine the page talks to the built-in service. */
function usesBuiltInService(): boolean {
  const { protocol, hostname } = window.location;
  return isDesktopProgram() || protocol === 'file:' || hostname === 'localhost' || hostname === '127.0.0.1';
}

function override(globalValue: unknown, storageKey: string): string | null {
  if (typeof globalValue === 'string' && globalValue) return globalValue;
  return readStored(storageKey) || null;
}

/** The API base, without a trailing slash. */
export function getApiBaseUrl(): string {
  if (typeof window === 'undefined') return 'api';
  const configured = override(window.API_BASE_URL, STORAGE_KEYS.apiBaseUrl);
  if (configured) return normalizeApiBase(configured);
  if (usesBuiltInService()) return normalizeApiBase(API_BASE);
  return apiBaseBesidePage(window.location.origin, window.location.pathname);
}

/** The origin that completes relative addresses returned by the service. */
export function getAppOrigin(): string {
  if (typeof window === 'undefined') return '';
  const configured = override(window.APP_ORIGIN, STORAGE_KEYS.appOrigin);
  if (configured) return configured.replace(/\/$/, '');
  if (usesBuiltInService()) return SERVICE_ORIGIN;
  return window.location.origin;
}
