import { describe, expect, it } from 'vitest';
import { attributeVerdict, elementVerdict, isPlayerFrame, withoutQuotedHandlers } from './surfaceRules';

const attributes =
  (values: Record<string, string>) =>
  (name: string): string | null =>
    values[name] ?? null;

describe('elements in the editor DOM', () => {
  // [tag, HTML element, attributes, players allowed, verdict]
  const cases: [string, boolean, Record<string, string>, boolean, string][] = [
    ['meta', true, { 'http-equiv': 'refresh', content: '0;url=http://127.0.0.2/' }, false, 'text'],
    ['BASE', true, { href: 'http://127.0.0.2/' }, false, 'text'],
    ['script', true, {}, false, 'text'],
    ['script', false, {}, false, 'text'],
    ['object', true, { data: 'x.swf' }, false, 'text'],
    ['embed', true, { src: 'x' }, false, 'text'],
    ['link', true, { rel: 'stylesheet', href: 'x.css' }, false, 'text'],
    ['form', true, { action: 'http://127.0.0.2/' }, false, 'unwrap'],
    ['iframe', true, { src: 'https://example.org/' }, true, 'text'],
    ['iframe', true, { src: '//www.youtube.com/embed/x' }, false, 'text'],
    ['iframe', true, { src: '//www.youtube.com/embed/x' }, true, 'keep'],
    ['iframe', true, { src: 'https://player.bilibili.com/player.html?aid=1' }, true, 'keep'],
    ['iframe', true, { src: 'https://www.youtube.com/embed/x', srcdoc: '<script>x</script>' }, true, 'text'],
    ['iframe', true, { src: 'javascript://www.youtube.com/%0aalert(1)' }, true, 'text'],
    // The component's own nodes and a diagram's style sheet stay.
    ['wbr', true, {}, false, 'keep'],
    ['style', false, {}, false, 'keep'],
    ['a', false, { href: '#x' }, false, 'keep'],
    ['img', true, { src: 'x.png' }, false, 'keep'],
  ];
  it.each(cases)('<%s> (html: %s) %j players %s: %s', (tag, isHtml, values, players, verdict) => {
    expect(elementVerdict(tag, isHtml, attributes(values), players)).toBe(verdict);
  });

  it('knows the players by their host only', () => {
    expect(
      [
        'https://www.youtube.com/embed/x',
        'https://www.youtube.com.example.org/embed/x',
        'https://example.org/www.youtube.com',
        '',
      ].map((src) => isPlayerFrame(src, true)),
    ).toEqual([true, false, false, false]);
  });
});

describe('attributes in the editor DOM', () => {
  // [tag, attribute, value, verdict]
  const cases: [string, string, string, ReturnType<typeof attributeVerdict>][] = [
    ['img', 'onerror', 'alert(1)', { remove: true }],
    ['span', 'ONCLICK', "this.parentElement.outerHTML = ''", { remove: true }],
    ['svg', 'onload', 'alert(1)', { remove: true }],
    ['button', 'formaction', 'http://127.0.0.2/', { remove: true }],
    ['meta', 'http-equiv', 'refresh', { remove: true }],
    ['a', 'href', 'javascript:alert(1)', { remove: true }],
    ['img', 'src', 'x\'"><meta http-equiv="refresh">', { value: "x'%22%3E%3Cmeta http-equiv=%22refresh%22%3E" }],
    ['img', 'src', 'https://example.org/a.png', null],
    ['use', 'xlink:href', '#vditor-icon-copy', null],
    // The page's and the component's own names stay.
    ['div', 'id', 'vditor', null],
    ['svg', 'id', 'mermaid-1', null],
    ['span', 'data-type', 'html-inline', null],
    ['span', 'aria-label', 'Copy', null],
  ];
  it.each(cases)('<%s> %s=%j: %j', (tag, name, value, verdict) => {
    expect(attributeVerdict(tag, name, value)).toEqual(verdict);
  });
});

describe("the component's copy button markup", () => {
  it('loses its inline handlers before it is parsed, and nothing else', () => {
    const markup = `<span aria-label="Copy"
onmouseover="this.setAttribute('aria-label', 'Copy')"
class="vditor-tooltipped vditor-tooltipped__w"
onclick="event.stopPropagation();this.previousElementSibling.select();document.execCommand('copy');this.setAttribute('aria-label', 'Copied');this.previousElementSibling.blur()"><svg><use xlink:href="#vditor-icon-copy"></use></svg></span>`;
    expect(withoutQuotedHandlers(markup)).toBe(
      '<span aria-label="Copy"\nclass="vditor-tooltipped vditor-tooltipped__w"><svg><use xlink:href="#vditor-icon-copy"></use></svg></span>',
    );
  });
});
