import { describe, expect, it } from 'vitest';
import type { Language } from '../chartInput';
import { echartsCatalogue } from './catalogue';
import { chartOption, defaultTexts, ECHARTS_TEMPLATES, type ChartOption, type EChartsTemplateSpec } from './templates';

const template = (type: string): EChartsTemplateSpec => ECHARTS_TEMPLATES.find((entry) => entry.type === type)!;

function option(type: string, changes: Record<string, string> = {}, language: Language = 'en'): ChartOption {
  const chosen = template(type);
  return chartOption(chosen, { ...defaultTexts(chosen, language), ...changes }, language);
}

const series = (built: ChartOption) => {
  const found = built.series;
  return (Array.isArray(found) ? found : [found]) as Record<string, unknown>[];
};

describe('ECharts templates from their defaults', () => {
  it.each<[string, string, number, string]>([
    ['echarts-line', 'line', 2, 'Sales Trend'],
    ['echarts-bar', 'bar', 2, 'Sales Comparison'],
    ['echarts-pie', 'pie', 1, 'Traffic Source'],
    ['echarts-scatter', 'scatter', 1, 'Scatter Chart'],
    ['echarts-radar', 'radar', 1, 'Ability Analysis'],
    ['echarts-funnel', 'funnel', 1, 'Sales Funnel'],
    ['echarts-gauge', 'gauge', 1, 'Performance Score'],
    ['echarts-heatmap', 'heatmap', 1, 'Activity Heatmap'],
    ['echarts-treemap', 'treemap', 1, 'Category Distribution'],
    ['echarts-sunburst', 'sunburst', 1, 'Hierarchical Data'],
    ['echarts-sankey', 'sankey', 1, 'Flow Diagram'],
    ['echarts-graph', 'graph', 1, 'Network Graph'],
    ['echarts-candlestick', 'candlestick', 1, 'Stock Price'],
    ['echarts-boxplot', 'boxplot', 1, 'Data Distribution'],
    ['echarts-pictorialbar', 'pictorialBar', 2, 'Icon Bar Chart'],
    ['echarts-themeriver', 'themeRiver', 1, 'Theme River'],
  ])('%s draws %s series (%i) under its title, as plain JSON data', (type, seriesType, count, title) => {
    const built = option(type);
    expect(built.title).toEqual({ text: title, left: 'center' });
    expect(series(built).map((entry) => entry.type)).toEqual(Array(count).fill(seriesType));
    // Nothing a JSON round trip would change: no functions, no NaN, no undefined.
    expect(JSON.parse(JSON.stringify(built))).toEqual(built);
  });

  it('covers every template, each keyed "echarts" first', () => {
    const catalogue = echartsCatalogue(() => 'en');
    expect(catalogue).toHaveLength(16);
    expect(
      catalogue.every((entry) => entry.keywords[0] === 'echarts' && entry.dataConfig.fields[0]!.name === 'title'),
    ).toBe(true);
    expect(catalogue[0]!.description).toBe('Professional line chart with ECharts');
  });

  it('writes the pie, the heatmap and the graph as the forms describe them', () => {
    expect(series(option('echarts-pie'))[0]).toMatchObject({
      name: 'Access Source',
      radius: '50%',
      roseType: false,
      data: [
        { name: 'Search Engine', value: 1048 },
        { name: 'Direct', value: 735 },
        { name: 'Email', value: 580 },
        { name: 'Affiliate', value: 484 },
        { name: 'Video', value: 300 },
      ],
    });
    expect(option('echarts-heatmap').visualMap).toMatchObject({ min: 0, max: 7 });
    expect(series(option('echarts-graph'))[0]!.links).toEqual([
      { source: 0, target: 1 },
      { source: 0, target: 2 },
      { source: 1, target: 2 },
      { source: 2, target: 3 },
      { source: 3, target: 4 },
    ]);
  });

  it('uses the fallback title in the language of the moment', () => {
    expect(option('echarts-candlestick', { title: '' }, 'zh').title).toEqual({ text: 'K线图', left: 'center' });
    expect(option('echarts-bar', { title: '' }).title).toEqual({ text: 'Bar Chart', left: 'center' });
  });
});

describe('ECharts templates from changed values', () => {
  it('uses the counted series only, however many more hold values', () => {
    const built = option('echarts-line', { seriesCount: '3', series4Data: '1,2', series5Data: '3,4' });
    expect(series(built).map((entry) => entry.name)).toEqual(['2023', '2024', '2025']);
    expect(built.legend).toEqual({ data: ['2023', '2024', '2025'], bottom: 0 });
  });

  it.each<[string, string, Record<string, string>, (built: ChartOption) => unknown, unknown]>([
    [
      'a letter in a series is 0',
      'echarts-line',
      { seriesCount: '1', series1Data: '1, b, 3' },
      (b) => series(b)[0]!.data,
      [1, 0, 3],
    ],
    [
      'NaN and Infinity are 0',
      'echarts-bar',
      { seriesCount: '1', series1Data: 'NaN, Infinity, 2' },
      (b) => series(b)[0]!.data,
      [0, 0, 2],
    ],
    [
      'pie lines without a colon are skipped, a bad value is 0',
      'echarts-pie',
      { dataPairs: 'a:1\nno colon\nb:x' },
      (b) => series(b)[0]!.data,
      [
        { name: 'a', value: 1 },
        { name: 'b', value: 0 },
      ],
    ],
    [
      'all-zero heatmap keeps a scale of 10',
      'echarts-heatmap',
      { dataValues: '0,0,0\n1,1,0' },
      (b) => (b.visualMap as { max: number }).max,
      10,
    ],
    [
      'a blank node line is a node; a link to an unknown node is dropped',
      'echarts-graph',
      { nodes: 'A:1\n\nB', links: 'A|B\nA|Z' },
      (b) => [series(b)[0]!.data, series(b)[0]!.links],
      [
        [
          { name: 'A', value: 1, id: 0 },
          { name: '', value: 10, id: 1 },
          { name: 'B', value: 10, id: 2 },
        ],
        [{ source: 0, target: 2 }],
      ],
    ],
    [
      'malformed sunburst JSON falls back to three nodes',
      'echarts-sunburst',
      { dataJson: '[{"name": ' },
      (b) => series(b)[0]!.data,
      [
        { name: 'A', value: 10 },
        { name: 'B', value: 20 },
        { name: 'C', value: 15 },
      ],
    ],
    [
      'a horizontal bar swaps its axes',
      'echarts-bar',
      { horizontal: 'true' },
      (b) => [b.xAxis, (b.yAxis as { type: string }).type],
      [{ type: 'value' }, 'category'],
    ],
    [
      'a rose chart has an inner radius and its rose type',
      'echarts-pie',
      { chartType: 'rose' },
      (b) => [series(b)[0]!.radius, series(b)[0]!.roseType],
      [['20%', '70%'], 'area'],
    ],
    [
      'a radar maximum that is not a number is 100',
      'echarts-radar',
      { indicators: 'A:x\nB:50' },
      (b) => (b.radar as { indicator: unknown }).indicator,
      [
        { name: 'A', max: 100 },
        { name: 'B', max: 50 },
      ],
    ],
  ])('%s', (_case, type, changes, pick, expected) => {
    expect(pick(option(type, changes))).toEqual(expected);
  });

  it('keeps markup in a value as data, which a JSON round trip leaves as it was', () => {
    const hostile = '</script><img src=x onerror=alert(1)>';
    const built = option('echarts-pie', { title: hostile, dataPairs: `${hostile}:3` });
    expect((built.title as { text: string }).text).toBe(hostile);
    expect(JSON.parse(JSON.stringify(built))).toEqual(built);
  });
});

describe('ECharts templates refuse data they cannot draw', () => {
  it.each<[string, string, () => Record<string, string>, string]>([
    ['an empty series', 'echarts-line', () => ({ series2Data: '  ' }), 'Series 2 has no data'],
    [
      'pie data without one pair',
      'echarts-pie',
      () => ({ dataPairs: 'nothing here' }),
      'holds no data in the format shown',
    ],
    ['a scatter without points', 'echarts-scatter', () => ({ scatterData: '' }), 'Data holds no data'],
    [
      '100,000 points',
      'echarts-scatter',
      () => ({ scatterData: Array.from({ length: 100000 }, (_, index) => `${index},1`).join('\n') }),
      'Too many values (100000)',
    ],
    ['a sankey node named twice', 'echarts-sankey', () => ({ nodes: 'A\nA' }), 'The node "A" is listed twice'],
    ['a sankey link to no node', 'echarts-sankey', () => ({ nodes: 'A\nB', links: 'A|C|1' }), 'The link names "C"'],
  ])('%s', (_case, type, changes, message) => {
    expect(() => option(type, changes())).toThrow(message);
  });
});
