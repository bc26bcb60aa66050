// Whether a document's text can be read against what is behind it, measured in the page (a
// Chromium page or the desktop program's web view) as the WCAG contrast ratio of each element's
// text colour and its effective background. Both functions are self-contained: they are sent to
// the page as source text.

/** A document with every kind of block night mode has to repaint. */
export const READABILITY_FIXTURE = [
  '# Heading one',
  '',
  'A paragraph with `inline code` in it.',
  '',
  '- first item',
  '- second item',
  '',
  '| name | value |',
  '| --- | --- |',
  '| a | 1 |',
  '| b | 2 |',
  '',
  '```js',
  'const answer = 42; // the answer',
  '```',
  '',
].join('\n');

/** Where each editing mode shows the document: the split view has its source and its preview. */
export const DOCUMENT_SURFACES = {
  wysiwyg: ['.vditor-wysiwyg pre.vditor-reset'],
  ir: ['.vditor-ir pre.vditor-reset'],
  sv: ['.vditor-sv', '.vditor-preview .vditor-reset'],
};

/**
 * True once the editor shows the fixture in every surface with the component's content and code
 * style sheets loaded (the content sheet of `contentTheme`, when given) and the code highlighted.
 */
export function fixtureDrawn({ surfaces, contentTheme }) {
  const sheet = (id) => document.getElementById(id);
  const content = sheet('vditorContentTheme');
  const code = sheet('vditorHljsStyle');
  if (!content?.sheet || !code?.sheet) return false;
  if (contentTheme && !content.href.endsWith(`/${contentTheme}.css`)) return false;
  return surfaces.every((selector) => {
    const root = document.querySelector(selector);
    if (!root || root.getClientRects().length === 0 || !root.textContent.includes('second item')) return false;
    // A rendered surface is finished once its code block is highlighted; a source has no blocks.
    return !root.querySelector('table') || !!root.querySelector('code.hljs');
  });
}

/**
 * Every visible element with text of its own in the surfaces, by kind (heading, paragraph, list,
 * table, code, text), and those whose contrast with their background is below `minimum`. The
 * Markdown marks the editor dims are left out.
 */
export function measureContrast({ surfaces, minimum }) {
  const parse = (value) => {
    const match = /rgba?\(([^)]+)\)/.exec(value);
    if (!match) return null;
    const [r, g, b, a = 1] = match[1]
      .split(/[\s,/]+/)
      .filter(Boolean)
      .map(Number);
    return { r, g, b, a };
  };
  const over = (top, bottom) => ({
    r: top.r * top.a + bottom.r * (1 - top.a),
    g: top.g * top.a + bottom.g * (1 - top.a),
    b: top.b * top.a + bottom.b * (1 - top.a),
    a: 1,
  });
  // The colours behind an element, from the nearest opaque one up to it, laid over each other.
  const backgroundOf = (element) => {
    const layers = [];
    for (let node = element; node; node = node.parentElement) {
      const colour = parse(getComputedStyle(node).backgroundColor);
      if (!colour || colour.a === 0) continue;
      layers.push(colour);
      if (colour.a >= 1) break;
    }
    return layers.reverse().reduce((below, layer) => over(layer, below), { r: 255, g: 255, b: 255, a: 1 });
  };
  const luminance = ({ r, g, b }) => {
    const [red, green, blue] = [r, g, b].map((value) => {
      const channel = value / 255;
      return channel <= 0.03928 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
  };
  const ratio = (one, other) => {
    const [light, dark] = [luminance(one), luminance(other)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  };
  const KINDS = [
    ['code', 'pre code'],
    ['table', 'table'],
    ['list', 'li'],
    ['heading', 'h1, h2, h3, h4, h5, h6'],
    ['paragraph', 'p'],
  ];
  const counts = {};
  const unreadable = [];
  for (const selector of surfaces) {
    const root = document.querySelector(selector);
    for (const element of [root, ...root.querySelectorAll('*')]) {
      const ownText = [...element.childNodes].some((node) => node.nodeType === 3 && node.textContent.trim());
      const box = element.getBoundingClientRect();
      const style = getComputedStyle(element);
      if (!ownText || box.width === 0 || box.height === 0 || style.visibility === 'hidden') continue;
      // The Markdown marks ("#", "`", a code block's source in instant rendering) are dimmed on
      // purpose, by day as by night: they are not the document's text.
      if (root.contains(element.closest('[class*="__marker"]'))) continue;
      const kind = KINDS.find(([, match]) => root.contains(element.closest(match)))?.[0] ?? 'text';
      counts[kind] = (counts[kind] ?? 0) + 1;
      const background = backgroundOf(element);
      const contrast = ratio(over(parse(style.color), background), background);
      if (contrast < minimum)
        unreadable.push({
          surface: selector,
          kind,
          text: element.textContent.trim().slice(0, 30),
          colour: style.color,
          contrast: Math.round(contrast * 100) / 100,
        });
    }
  }
  return { counts, unreadable };
}
