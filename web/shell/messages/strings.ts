// String utilities published with the messages module. None touches the DOM.

const SIZE_UNITS = ['Bytes', 'KB', 'MB', 'GB'];

/** 1536 → "1.5 KB"; 0 → "0 Bytes"; sizes past the last unit stay in GB. */
export function formatFileSize(bytes: number): string {
  if (!bytes) return '0 Bytes';
  const index = Math.min(Math.floor(Math.log(bytes) / Math.log(1024)), SIZE_UNITS.length - 1);
  const value = Number((bytes / 1024 ** index).toFixed(2));
  return `${value} ${SIZE_UNITS[index]}`;
}

const HTML_ESCAPES: Record<string, string> = {
  '&': '&amp;',
  '<': '&lt;',
  '>': '&gt;',
  '"': '&quot;',
  "'": '&#039;',
};

export function escapeHtml(text: unknown): string {
  return String(text ?? '').replace(/[&<>"']/g, (character) => HTML_ESCAPES[character]!);
}

const NAMED_ENTITIES: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: '\u00a0' };

function decodeEntities(text: string): string {
  return text.replace(/&(#x[0-9a-f]+|#\d+|[a-z]+);/gi, (whole, name: string) => {
    if (name[0] === '#') {
      const code = name[1] === 'x' || name[1] === 'X' ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10);
      return code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : whole;
    }
    return NAMED_ENTITIES[name.toLowerCase()] ?? whole;
  });
}

/**
 * The lines a dialog shows for a title or message. Dialog texts may carry "<br>" line breaks
 * and entity-escaped names (callers escape user data with escapeHtml); both are honoured, and
 * every other character, markup included, is shown as the text it is. So nothing a caller
 * forgot to escape can become live markup.
 */
export function dialogTextLines(text: unknown): string[] {
  return String(text ?? '')
    .split(/<br\s*\/?>/i)
    .map(decodeEntities);
}

/** An address with a scheme stays as it is; others are resolved against the base or the page. */
export function resolveResourceUrl(address: unknown, base?: string): unknown {
  if (typeof address !== 'string' || address === '') return address;
  if (/^[a-z][a-z0-9+.-]*:/i.test(address)) return address;
  try {
    return new URL(address, base || globalThis.location?.href).href;
  } catch {
    return address;
  }
}

/** The operation runs once calls stop for `wait` ms, with the last call's arguments and receiver. */
export function debounce<A extends unknown[]>(operation: (...args: A) => void, wait: number) {
  let timer: ReturnType<typeof setTimeout> | undefined;
  return function debounced(this: unknown, ...args: A): void {
    clearTimeout(timer);
    timer = setTimeout(() => operation.apply(this, args), wait);
  };
}
