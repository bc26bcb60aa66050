import { describe, expect, test } from 'vitest';
import { safeChartOption } from './chartOptions';

// The sanitizer itself needs a browser; here it marks what it was given.
const marked = (html: string) => `[sanitized ${html}]`;

describe('chart options', () => {
  test('link fields keep web and relative addresses and lose every other kind, at any depth', () => {
    const cases: [unknown, boolean][] = [
      ['https://example.org/a', true],
      ['http://example.org', true],
      ['docs/page.md', true],
      ['#section', true],
      ['javascript:alert(1)', false],
      [' JavaScript:alert(1)', false],
      ['java\tscript:alert(1)', false],
      ['data:text/html,<script>x</script>', false],
      ['vbscript:x', false],
      ['mailto:someone@example.org', false],
      [{ href: 'https://example.org' }, false],
    ];
    for (const [link, kept] of cases) {
      const option = safeChartOption(
        {
          title: { text: 't', link, sublink: link },
          series: [{ type: 'treemap', data: [{ name: 'n', children: [{ name: 'c', link }] }] }],
        },
        marked,
      ) as { title: Record<string, unknown>; series: { data: { children: Record<string, unknown>[] }[] }[] };
      const found = [option.title.link, option.title.sublink, option.series[0].data[0].children[0].link];
      expect(found, JSON.stringify(link)).toEqual(kept ? [link, link, link] : [undefined, undefined, undefined]);
    }
  });

  test("a link opens in a new window only: a target of 'self' goes, a graph edge's target stays", () => {
    const option = safeChartOption(
      {
        title: { link: 'https://example.org', target: 'self', sublink: 'https://example.org', subtarget: 'blank' },
        series: [
          { type: 'treemap', data: [{ name: 'n', link: 'https://example.org', target: '_self' }] },
          { type: 'graph', links: [{ source: 'a', target: 'b' }] },
        ],
      },
      marked,
    ) as { title: Record<string, unknown>; series: { data?: Record<string, unknown>[]; links?: unknown[] }[] };
    expect([option.title.target, option.title.subtarget, option.series[0].data?.[0].target]).toEqual([
      undefined,
      'blank',
      undefined,
    ]);
    expect(option.series[1].links).toEqual([{ source: 'a', target: 'b' }]);
  });

  test('texts the chart library puts into the page as HTML are sanitized; texts it draws stay as written', () => {
    const option = safeChartOption(
      {
        title: { text: '<b>R&D</b>' },
        tooltip: { formatter: '{b}<br/>{c}', extraCssText: 'box-shadow: 0 0 3px red' },
        series: [
          { name: 'a < b', tooltip: { formatter: '<img src=x onerror=alert(1)>' }, label: { formatter: '{b}' } },
        ],
        toolbox: {
          feature: {
            saveAsImage: { title: 'Save <i>it</i>' },
            dataView: { title: 'Data', lang: ['<h1>x</h1>', 'Close', 'Refresh'] },
          },
        },
      },
      marked,
    );
    expect(option).toEqual({
      title: { text: '<b>R&D</b>' },
      tooltip: { formatter: '[sanitized {b}<br/>{c}]', extraCssText: 'box-shadow: 0 0 3px red' },
      series: [
        {
          name: 'a < b',
          tooltip: { formatter: '[sanitized <img src=x onerror=alert(1)>]' },
          label: { formatter: '[sanitized {b}]' },
        },
      ],
      toolbox: {
        feature: {
          saveAsImage: { title: '[sanitized Save <i>it</i>]' },
          dataView: {
            title: '[sanitized Data]',
            lang: ['[sanitized <h1>x</h1>]', '[sanitized Close]', '[sanitized Refresh]'],
          },
        },
      },
    });
  });

  test('a tooltip style that could run or load script is dropped', () => {
    const option = safeChartOption({ tooltip: { extraCssText: 'background: url(javascript:alert(1))' } }, marked);
    expect(option).toEqual({ tooltip: {} });
  });

  test('what the program itself passes stays: functions, numbers, and a "__proto__" key does not become a prototype', () => {
    const symbol = () => 'circle';
    const option = safeChartOption(
      JSON.parse('{"__proto__": {"polluted": true}, "series": [{"symbol": 1, "data": [3, null]}]}'),
      marked,
    ) as Record<string, unknown>;
    expect(option).toEqual({ series: [{ symbol: 1, data: [3, null] }] });
    expect(Object.getPrototypeOf(option)).toBe(Object.prototype);
    expect(
      (safeChartOption({ series: [{ symbol }] }, marked) as { series: { symbol: unknown }[] }).series[0].symbol,
    ).toBe(symbol);
  });
});
