// The page's content security policy, defined once. The build writes it into index.html as a
// meta element and as one line into dist/content-security-policy.txt, which the desktop
// program and the service send as a header. With it, markup that slips past the sanitizer
// runs nothing: no inline script, no inline event handler (not even the editor component's own:
// the page attaches their behaviour by script), no script address, no plug-in.
// Pure: build settings in, policy text out.

import type { BuildSettings } from './buildSettings';

/**
 * The players the editor's media renderer embeds for video links, only when the user allows
 * it in the settings (documents cannot make frames themselves: the sanitizer removes them). The
 * renderer writes some as scheme-relative addresses, so they carry no scheme: they match the
 * page's own scheme, and https from an http page.
 */
export const VIDEO_EMBED_HOSTS = [
  'www.youtube.com',
  'player.youku.com',
  'v.qq.com',
  'coub.com',
  'www.facebook.com',
  'www.dailymotion.com',
  'player.bilibili.com',
  'embed.ted.com',
];

export interface PolicyInputs {
  settings: BuildSettings;
  /** Address of an analytics tracker script the deployment adds, if any. */
  analyticsScript?: string;
}

/** The origin of an absolute http(s) address, or null for a relative one. */
function originOf(address: string): string | null {
  try {
    const url = new URL(address);
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.origin : null;
  } catch {
    return null;
  }
}

/** The same origin for WebSocket connections (the service's live channel). */
function socketOrigin(origin: string): string {
  return origin.replace(/^http/, 'ws');
}

function unique(values: (string | null)[]): string[] {
  return [...new Set(values.filter((value): value is string => !!value))];
}

/**
 * The policy as one header line. Why each directive allows what it does:
 * - script-src: the page's own files; 'wasm-unsafe-eval' compiles the text engine's
 *   WebAssembly. The editor's renderers load as script elements from the page's origin.
 * - style-src 'unsafe-inline': the editor, KaTeX, Mermaid, ECharts and the page set inline
 *   styles and style elements; styles run no script.
 * - img-src and media-src: a document's images and media are the user's own choice, from
 *   anywhere (http and https), beside the page's own, inline data and blob attachments.
 * - connect-src: the page's origin and the configured service (its API, static files and
 *   status list, its live channel), and data and blob addresses read locally.
 * - frame-src: the page's origin, the service's collaboration page and the video players the
 *   media renderer embeds when the user allows it.
 * - worker-src blob: the graph renderer (Graphviz) starts its worker from a blob address.
 */
export function contentSecurityPolicy({ settings, analyticsScript = '' }: PolicyInputs): string {
  const analytics = analyticsScript.trim() ? originOf(analyticsScript.trim()) : null;
  const service = unique(
    [settings.serviceOrigin, settings.apiBase, settings.staticFileHost, settings.statusSource].map(originOf),
  );
  const directives: [string, string[]][] = [
    ['default-src', ["'self'"]],
    ['script-src', unique(["'self'", "'wasm-unsafe-eval'", analytics])],
    ['style-src', ["'self'", "'unsafe-inline'"]],
    ['img-src', ["'self'", 'data:', 'blob:', 'http:', 'https:']],
    ['media-src', ["'self'", 'blob:', 'http:', 'https:']],
    ['font-src', ["'self'", 'data:']],
    ['connect-src', unique(["'self'", ...service, ...service.map(socketOrigin), analytics, 'data:', 'blob:'])],
    ['frame-src', unique(["'self'", originOf(settings.collaborationPage), ...VIDEO_EMBED_HOSTS])],
    ['worker-src', ["'self'", 'blob:']],
    ['manifest-src', ["'self'"]],
    ['object-src', ["'none'"]],
    ['base-uri', ["'none'"]],
    ['form-action', ["'none'"]],
  ];
  return directives.map(([name, sources]) => `${name} ${sources.join(' ')}`).join('; ');
}
