// Build settings of the web UI. Each comes from an environment variable of the same name at
// build time (for example QUILLORY_SERVICE_ORIGIN=https://notes.example.org npm run build) and
// defaults to a self-hosted service on this machine (buildSettings.ts). Page-level overrides
// (local storage, window globals) are applied by the modules that read these values.

import { buildSettings } from './buildSettings';

const settings = buildSettings(import.meta.env);

export const SERVICE_ORIGIN = settings.serviceOrigin;
export const API_BASE = settings.apiBase;
export const STATIC_FILE_HOST = settings.staticFileHost;
export const PRODUCT_SITE = settings.productSite;
export const COLLABORATION_PAGE = settings.collaborationPage;
export const STATUS_SOURCE = settings.statusSource;
export const PLANTUML_SERVER = settings.plantUmlServer;

/** The program's own version, the same number as the repository's VERSION file. */
export const APP_VERSION = __QUILLORY_VERSION__;
