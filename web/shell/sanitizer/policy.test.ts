import { describe, expect, it } from 'vitest';
import {
  addressScheme,
  isAddressAllowed,
  isInertChartOption,
  isStyleAllowed,
  isWebLink,
  quotedSafeAddress,
  relWithoutOpener,
} from './policy';

describe('addresses', () => {
  // [tag, attribute, value, allowed]
  const cases: [string, string, string, boolean][] = [
    ['a', 'href', 'https://example.org/a?b#c', true],
    ['a', 'href', 'mailto:someone@example.org', true],
    ['a', 'href', '#footnote-1', true],
    ['a', 'href', 'docs/note.md', true],
    ['img', 'src', 'blob:http://127.0.0.1/2b6f', true],
    ['img', 'src', 'local://1700000000-a.png', true],
    ['img', 'src', 'data:image/png;base64,iVBORw0KGgo=', true],
    ['img', 'src', 'data:image/svg+xml;base64,PHN2Zz4=', true],
    ['a', 'href', 'javascript:alert(1)', false],
    ['a', 'href', 'JaVaScRiPt:alert(1)', false],
    ['a', 'href', ' \tjava\nscript:alert(1)', false],
    ['a', 'href', 'java\u0000script:alert(1)', false],
    ['a', 'href', 'vbscript:msgbox(1)', false],
    ['a', 'href', 'data:text/html;base64,PHNjcmlwdD4=', false],
    ['a', 'href', 'data:image/png;base64,iVBORw0KGgo=', false],
    ['img', 'src', 'data:text/html,<script>alert(1)</script>', false],
    ['video', 'src', 'data:video/mp4;base64,AAAA', false],
    ['svg:use', 'href', 'data:image/svg+xml;base64,PHN2Zz4=', false],
    ['embed', 'src', 'data:image/svg+xml;base64,PHN2Zz4=', false],
    ['a', 'href', 'file:///etc/passwd', false],
    ['a', 'xlink:href', 'javascript:alert(1)', false],
  ];
  it.each(cases)('%s %s=%j allowed: %s', (tag, attribute, value, allowed) => {
    expect(isAddressAllowed(tag, attribute, value)).toBe(allowed);
  });

  it('reads the scheme the way a browser does, through blanks and control characters', () => {
    expect([' JAVA\tSCRIPT:x', 'https://x', '/rel:ative', 'a/b:c'].map(addressScheme).join('|')).toBe(
      'javascript|https||',
    );
  });

  it('lets renderers open web and relative addresses only', () => {
    const links = [
      'https://example.org',
      'HTTP://example.org',
      'docs/a.md',
      '#top',
      'mailto:a@example.org',
      'javascript:x',
      ' java\tscript:x',
      'data:text/html,x',
      'blob:http://x/1',
    ];
    expect(links.filter(isWebLink)).toEqual(['https://example.org', 'HTTP://example.org', 'docs/a.md', '#top']);
  });

  it('keeps an address from breaking out of the quotes a renderer puts it in', () => {
    expect(quotedSafeAddress('x" onerror="alert(1)<b>')).toBe('x%22 onerror=%22alert(1)%3Cb%3E');
    expect(quotedSafeAddress('https://example.org/a?b=1&c=2')).toBe('https://example.org/a?b=1&c=2');
  });
});

describe('links to new windows', () => {
  it('cut the opener and the referrer, keeping what the document asked for', () => {
    expect([relWithoutOpener(null), relWithoutOpener(' nofollow  noopener '), relWithoutOpener('opener')]).toEqual([
      'noopener noreferrer',
      'nofollow noopener noreferrer',
      'opener noopener noreferrer',
    ]);
  });
});

describe('inline styles', () => {
  const cases: [string, boolean][] = [
    ['color: red; font-weight: bold', true],
    ['background: url(https://example.org/a.png)', true],
    ['background: url("data:image/png;base64,iVBORw0KGgo=")', true],
    ['width: expression(alert(1))', false],
    ['width: EXPRESSION(alert(1))', false],
    ['width: ex/**/pression(alert(1))', false],
    ['width: \\65 xpression(alert(1))', false],
    ['background: url(javascript:alert(1))', false],
    ["background: url('  javascript:alert(1)')", false],
    ['background: url(data:text/html,x)', false],
    ['behavior: url(x.htc)', false],
    ['-moz-binding: url(x.xml#xss)', false],
    ['@import "https://example.org/x.css"', false],
  ];
  it.each(cases)('%j allowed: %s', (style, allowed) => {
    expect(isStyleAllowed(style)).toBe(allowed);
  });
});

describe('chart blocks', () => {
  const cases: [string, boolean][] = [
    ['{"series": [{"type": "pie", "data": [1, 2]}], "tooltip": {"formatter": "{b}: {c}"}}', true],
    ['[1, 2, 3]', true],
    ['{series: [{type: "pie"}]}', false],
    ['(alert(1))', false],
    ['{"a": 1}) || alert(1) || ({', false],
    ['{"formatter": function () { return 1; }}', false],
  ];
  it.each(cases)('%j reaches the renderer: %s', (text, inert) => {
    expect(isInertChartOption(text)).toBe(inert);
  });
});
