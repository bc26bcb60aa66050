// Build settings of the web UI. Each comes from an environment variable of the same name at
// build time (for example QUILLORY_SERVICE_ORIGIN=https://notes.example.org npm run build) and
// defaults to a self-hosted service on this machine. Page-level overrides (local storage,
// window globals) are applied by the modules that read these values.

const env = import.meta.env;

function setting(value: string | undefined, fallback: string): string {
  const trimmed = (value ?? '').trim();
  return (trimmed || fallback).replace(/\/+$/, '');
}

/** Origin of the Quillory service: where relative addresses it returns are completed. */
export const SERVICE_ORIGIN = setting(env.QUILLORY_SERVICE_ORIGIN, 'http://127.0.0.1:8787');

/** The service's HTTP API, ending in /api. */
export const API_BASE = setting(env.QUILLORY_API_BASE, `${SERVICE_ORIGIN}/api`);

/** Static file host: version.txt and the client downloads live here. */
export const STATIC_FILE_HOST = setting(env.QUILLORY_STATIC_HOST, SERVICE_ORIGIN);

/** The product's web site, home of the introduction page. */
export const PRODUCT_SITE = setting(env.QUILLORY_PRODUCT_SITE, SERVICE_ORIGIN);

/** Collaboration page shown in the video-call dialog. */
export const COLLABORATION_PAGE = setting(env.QUILLORY_COLLABORATION_PAGE, `${SERVICE_ORIGIN}/collaboration`);

/** Endpoint-status list shown by the service-status dialog. */
export const STATUS_SOURCE = setting(env.QUILLORY_STATUS_SOURCE, '/api/v1/endpoints/statuses');

/** The program's own version, the same number as the repository's VERSION file. */
export const APP_VERSION = __QUILLORY_VERSION__;
