import { describe, expect, it } from 'vitest';
import { containerHtml, containerId, containerOption, decodeChartOption, encodeChartOption } from './containerOption';

const attribute = (html: string, name: string) => new RegExp(`${name}="([^"]*)"`).exec(html)?.[1];

describe('chart containers', () => {
  const option = { title: { text: '销售 📈 </script><b>"x"</b>' }, series: [{ type: 'bar', data: [1, 2] }] };

  it('carry the option as Base64 of its UTF-8 JSON, which decodes to the same option', () => {
    const html = containerHtml('echarts-bar', option, undefined, undefined, 'echarts_1_abcdefghi');
    expect(
      html.startsWith('<div class="echarts-container" id="echarts_1_abcdefghi" data-chart-type="echarts-bar"'),
    ).toBe(true);
    expect(html).toContain('style="width: 100%; height: 400px;"');
    expect(html.match(/</g)).toHaveLength(2);
    expect(decodeChartOption(attribute(html, 'data-chart-option-b64')!)).toEqual(option);
    expect(containerOption({ b64: encodeChartOption(option), json: null })).toEqual(option);
  });

  it('read the older form with its quotes written as &quot;', () => {
    expect(containerOption({ b64: null, json: '{&quot;a&quot;:[1]}' })).toEqual({ a: [1] });
  });

  it.each<[string, { b64: string | null; json: string | null }]>([
    ['no option at all', { b64: null, json: null }],
    ['Base64 that is not', { b64: '%%%', json: null }],
    ['bytes that are not UTF-8', { b64: btoa('\xff\xfe'), json: null }],
    ['a script instead of JSON', { b64: btoa('function(){alert(1)}'), json: null }],
  ])('refuse %s', (_case, attributes) => {
    expect(() => containerOption(attributes)).toThrow();
  });

  it('keep a size that is not a CSS length out of their style', () => {
    const html = containerHtml('echarts-line', {}, '50%; background: url(x)', '300px', 'id');
    expect(attribute(html, 'style')).toBe('width: 100%; height: 300px;');
  });

  it('get an id of the time and nine base-36 characters', () => {
    expect(containerId(1700000000000)).toMatch(/^echarts_1700000000000_[0-9a-z]{9}$/);
  });
});
