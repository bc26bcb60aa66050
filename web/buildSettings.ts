// The web UI's build settings as a pure function of the environment it is built in, so that
// the page (config.ts, through Vite's import.meta.env) and the build itself (vite.config.ts,
// which writes the content security policy) read the same values. Every setting defaults to a
// self-hosted service on this machine.

export type BuildEnvironment = Record<string, string | boolean | undefined>;

export interface BuildSettings {
  /** Origin of the Quillory service: where relative addresses it returns are completed. */
  serviceOrigin: string;
  /** The service's HTTP API, ending in /api. */
  apiBase: string;
  /** Static file host: version.txt and the client downloads live here. */
  staticFileHost: string;
  /** The product's web site, home of the introduction page. */
  productSite: string;
  /** Collaboration page shown in the video-call dialog. */
  collaborationPage: string;
  /** Endpoint-status list shown by the service-status dialog. */
  statusSource: string;
  /** The PlantUML server that draws diagrams when the user allows it (public server by default). */
  plantUmlServer: string;
}

function setting(value: string | boolean | undefined, fallback: string): string {
  const trimmed = (typeof value === 'string' ? value : '').trim();
  return (trimmed || fallback).replace(/\/+$/, '');
}

export function buildSettings(env: BuildEnvironment): BuildSettings {
  const serviceOrigin = setting(env.QUILLORY_SERVICE_ORIGIN, 'http://127.0.0.1:8787');
  return {
    serviceOrigin,
    apiBase: setting(env.QUILLORY_API_BASE, `${serviceOrigin}/api`),
    staticFileHost: setting(env.QUILLORY_STATIC_HOST, serviceOrigin),
    productSite: setting(env.QUILLORY_PRODUCT_SITE, serviceOrigin),
    collaborationPage: setting(env.QUILLORY_COLLABORATION_PAGE, `${serviceOrigin}/collaboration`),
    statusSource: setting(env.QUILLORY_STATUS_SOURCE, '/api/v1/endpoints/statuses'),
    plantUmlServer: setting(env.QUILLORY_PLANTUML_SERVER, 'https://www.plantuml.com/plantuml'),
  };
}
