// A chart container in a document: a `div.echarts-container` whose option travels as
// Base64 of its JSON (an older form holds the JSON itself with its quotes as "&quot;"). Pure:
// the option is read as JSON and nothing else, so a container can carry data only.

const CONTAINER_CLASS = 'echarts-container';

/** Base64 of the UTF-8 bytes of the option's JSON. */
export function encodeChartOption(option: unknown): string {
  const bytes = new TextEncoder().encode(JSON.stringify(option));
  let binary = '';
  for (let start = 0; start < bytes.length; start += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(start, start + 0x8000));
  }
  return btoa(binary);
}

export function decodeChartOption(base64: string): unknown {
  const binary = atob(base64.trim());
  const bytes = Uint8Array.from(binary, (character) => character.charCodeAt(0));
  return JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes));
}

/** The option a container carries; throws when it carries none or one that is not JSON. */
export function containerOption(attributes: { b64: string | null; json: string | null }): unknown {
  if (attributes.b64 !== null) return decodeChartOption(attributes.b64);
  if (attributes.json !== null) return JSON.parse(attributes.json.replace(/&quot;/g, '"'));
  throw new Error('the chart container carries no option');
}

const escapeAttribute = (value: string): string =>
  value.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

/** A container's id: the time and nine random base-36 characters. */
export function containerId(now: number, random: () => number = Math.random): string {
  let suffix = '';
  while (suffix.length < 9) suffix += Math.floor(random() * 36).toString(36);
  return `echarts_${now}_${suffix}`;
}

/** A CSS length as a container's size, or `fallback` for anything else. */
const cssLength = (value: string, fallback: string): string =>
  /^\d+(\.\d+)?(px|%|em|rem|vh|vw)?$/.test(value.trim()) ? value.trim() : fallback;

/** The container's markup for a document; width "100%" and height "400px" unless given. */
export function containerHtml(
  type: string,
  option: unknown,
  width = '100%',
  height = '400px',
  id = containerId(Date.now()),
): string {
  return (
    `<div class="${CONTAINER_CLASS}" id="${escapeAttribute(id)}" data-chart-type="${escapeAttribute(type)}"` +
    ` data-chart-option-b64="${encodeChartOption(option)}"` +
    ` style="width: ${cssLength(width, '100%')}; height: ${cssLength(height, '400px')};"></div>`
  );
}

export const CONTAINER_SELECTOR = `.${CONTAINER_CLASS}`;
