// The sixteen ECharts chart templates: each one's form and the chart option it builds from the
// form's raw texts. Options are plain data (no functions, no markup beyond ECharts' own "{b}"
// templates), so they survive JSON and the chart guard unchanged. Pure: the language is handed in.

import { inLanguage, type Bilingual, type Language } from '../chartInput';
import { both, countOptions, lines, type FieldOption, type FieldSpec } from '../fields';
import { FormText } from './formText';

export type ChartOption = Record<string, unknown>;

export interface EChartsTemplateSpec {
  /** The tag a container of this chart carries ("echarts-line"). */
  readonly type: string;
  readonly name: Bilingual;
  /** Font Awesome classes. */
  readonly icon: string;
  /** After "echarts", which every template's keywords start with. */
  readonly keywords: readonly string[];
  /** The title when the form leaves it empty; the name when not given. */
  readonly fallbackTitle?: Bilingual;
  readonly defaultTitle: Bilingual;
  /** The fields after the title, which every template has first. */
  readonly fields: readonly FieldSpec[];
  /** Everything of the option but its title. */
  build(form: FormText): ChartOption;
}

const field = (
  name: string,
  label: Bilingual,
  defaultValue: Bilingual,
  type: FieldSpec['type'] = 'text',
  options?: readonly FieldOption[],
): FieldSpec => ({ name, label, type, defaultValue, ...(options ? { options } : {}) });

const YES_NO: readonly FieldOption[] = [
  { value: 'true', label: ['是', 'Yes'] },
  { value: 'false', label: ['否', 'No'] },
];

const LEGEND_AT_BOTTOM = { bottom: 0 };
const GRID = { left: '3%', right: '4%', bottom: '15%', containLabel: true };
const SERIES_COUNT = 'seriesCount';

function seriesName(form: FormText, number: number): string {
  return form.text(`series${number}Name`) || form.say([`系列${number}`, `Series ${number}`]);
}

function seriesFields(names: Bilingual[], data: string[]): FieldSpec[] {
  return names.flatMap((name, index) => {
    const number = index + 1;
    return [
      field(`series${number}Name`, [`系列${number}名称`, `Series ${number} Name`], name),
      field(
        `series${number}Data`,
        [`系列${number}数据（逗号分隔）`, `Series ${number} Data (comma separated)`],
        both(data[index]!),
      ),
    ];
  });
}

/** The first `seriesCount` series (1 to 5) of a line or bar chart. */
function countedSeries(form: FormText, type: 'line' | 'bar', extra: ChartOption): ChartOption[] {
  const count = Math.min(Math.max(form.integer(SERIES_COUNT, 1), 1), 5);
  return Array.from({ length: count }, (_, index) => {
    const number = index + 1;
    const label: Bilingual = [`系列${number}`, `Series ${number}`];
    return { name: seriesName(form, number), type, data: form.series(`series${number}Data`, label), ...extra };
  });
}

function legendOf(series: ChartOption[]): ChartOption {
  return { data: series.map((entry) => entry.name), ...LEGEND_AT_BOTTOM };
}

const PAIRS_LABEL: Bilingual = ['数据（格式：名称:数值，每行一个）', 'Data (format: name:value, one per line)'];

const pairsField = (defaults: readonly (readonly [zh: string, en: string, value: number])[]): FieldSpec =>
  field(
    'dataPairs',
    PAIRS_LABEL,
    lines(
      defaults.map(([zh, , value]) => `${zh}:${value}`),
      defaults.map(([, en, value]) => `${en}:${value}`),
    ),
    'textarea',
  );

const pairs = (form: FormText) => form.nonEmpty(form.pairs('dataPairs'), PAIRS_LABEL);

const SUNBURST_FALLBACK = [
  { name: 'A', value: 10 },
  { name: 'B', value: 20 },
  { name: 'C', value: 15 },
];

const SUNBURST_DEFAULT = JSON.stringify(
  [
    { name: 'A', value: 10 },
    {
      name: 'B',
      value: 20,
      children: [
        { name: 'B1', value: 8 },
        { name: 'B2', value: 12 },
      ],
    },
    { name: 'C', value: 15 },
  ],
  null,
  2,
);

/** The sunburst's JSON: an empty text is no data, text that is not a JSON list the fallback. */
function sunburstData(text: string): unknown[] {
  if (text.trim() === '') return [];
  try {
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) ? parsed : [...SUNBURST_FALLBACK];
  } catch {
    return [...SUNBURST_FALLBACK];
  }
}

const PICTORIAL_SYMBOL = 'path://M0,10 L10,10 C5.5,10 5.5,5 5,0 C4.5,5 4.5,10 0,10 z';

const SCATTER_POINTS = [
  '10.0, 8.04',
  '8.0, 6.95',
  '13.0, 7.58',
  '9.0, 8.81',
  '11.0, 8.33',
  '14.0, 9.96',
  '6.0, 7.24',
  '4.0, 4.26',
  '12.0, 10.84',
  '7.0, 4.82',
  '5.0, 5.68',
];

const HEATMAP_CELLS = [
  '0,0,5',
  '0,1,1',
  '1,0,7',
  '1,1,0',
  '2,0,1',
  '2,1,1',
  '3,0,7',
  '3,1,3',
  '4,0,1',
  '4,1,3',
  '5,0,2',
  '5,1,1',
];

const RIVER_ROWS = [
  ['2015/11/08', 10, 'DQ'],
  ['2015/11/09', 15, 'DQ'],
  ['2015/11/10', 35, 'DQ'],
  ['2015/11/08', 35, 'TY'],
  ['2015/11/09', 36, 'TY'],
  ['2015/11/10', 37, 'TY'],
  ['2015/11/08', 21, 'SS'],
  ['2015/11/09', 25, 'SS'],
  ['2015/11/10', 28, 'SS'],
].map((row) => row.join(','));

export const ECHARTS_TEMPLATES: readonly EChartsTemplateSpec[] = [
  {
    type: 'echarts-line',
    name: ['折线图', 'Line Chart'],
    icon: 'fas fa-chart-line',
    keywords: ['line', '折线图', '趋势'],
    defaultTitle: ['销售趋势', 'Sales Trend'],
    fields: [
      field('xAxisData', ['X轴数据（逗号分隔）', 'X-Axis Data (comma separated)'], both('1月,2月,3月,4月,5月,6月')),
      field(SERIES_COUNT, ['数据系列数量', 'Number of Series'], both('2'), 'select', countOptions()),
      ...seriesFields(
        [
          ['2023年', '2023'],
          ['2024年', '2024'],
          ['2025年', '2025'],
          ['目标', 'Target'],
          ['预测', 'Forecast'],
        ],
        [
          '120, 132, 101, 134, 90, 230',
          '220, 182, 191, 234, 290, 330',
          '150, 232, 201, 154, 190, 330',
          '200, 200, 200, 200, 200, 200',
          '180, 220, 250, 280, 300, 350',
        ],
      ),
      field('smooth', ['平滑曲线', 'Smooth Line'], both('true'), 'select', YES_NO),
      field('showArea', ['显示面积', 'Show Area'], both('false'), 'select', YES_NO),
    ],
    build(form) {
      const series = countedSeries(form, 'line', {
        smooth: form.text('smooth') === 'true',
        ...(form.text('showArea') === 'true' ? { areaStyle: {} } : {}),
      });
      return {
        tooltip: { trigger: 'axis' },
        legend: legendOf(series),
        grid: GRID,
        xAxis: { type: 'category', boundaryGap: false, data: form.commaList('xAxisData') },
        yAxis: { type: 'value' },
        series,
      };
    },
  },
  {
    type: 'echarts-bar',
    name: ['柱状图', 'Bar Chart'],
    icon: 'fas fa-chart-bar',
    keywords: ['bar', '柱状图', '条形图'],
    defaultTitle: ['销售对比', 'Sales Comparison'],
    fields: [
      field(
        'xAxisData',
        ['X轴数据（逗号分隔）', 'X-Axis Data (comma separated)'],
        both('周一,周二,周三,周四,周五,周六,周日'),
      ),
      field(SERIES_COUNT, ['数据系列数量', 'Number of Series'], both('2'), 'select', countOptions()),
      ...seriesFields(
        [
          ['直接访问', 'Direct'],
          ['邮件营销', 'Email'],
          ['联盟广告', 'Affiliate'],
          ['视频广告', 'Video'],
          ['搜索引擎', 'Search'],
        ],
        [
          '320, 332, 301, 334, 390, 330, 320',
          '120, 132, 101, 134, 90, 230, 210',
          '220, 182, 191, 234, 290, 330, 310',
          '150, 232, 201, 154, 190, 330, 410',
          '320, 332, 301, 334, 390, 330, 320',
        ],
      ),
      field('horizontal', ['水平条形', 'Horizontal Bar'], both('false'), 'select', [...YES_NO].reverse()),
    ],
    build(form) {
      const series = countedSeries(form, 'bar', {});
      const categories = { type: 'category', data: form.commaList('xAxisData') };
      const values = { type: 'value' };
      const horizontal = form.text('horizontal') === 'true';
      return {
        tooltip: { trigger: 'axis', axisPointer: { type: 'shadow' } },
        legend: legendOf(series),
        grid: GRID,
        xAxis: horizontal ? values : categories,
        yAxis: horizontal ? categories : values,
        series,
      };
    },
  },
  {
    type: 'echarts-pie',
    name: ['饼图', 'Pie Chart'],
    icon: 'fas fa-chart-pie',
    keywords: ['pie', '饼图', '环形图'],
    defaultTitle: ['访问来源', 'Traffic Source'],
    fields: [
      field('seriesName', ['系列名称', 'Series Name'], ['访问来源', 'Access Source']),
      pairsField([
        ['搜索引擎', 'Search Engine', 1048],
        ['直接访问', 'Direct', 735],
        ['邮件营销', 'Email', 580],
        ['联盟广告', 'Affiliate', 484],
        ['视频广告', 'Video', 300],
      ]),
      field('chartType', ['图表类型', 'Chart Type'], both('pie'), 'select', [
        { value: 'pie', label: ['饼图', 'Pie'] },
        { value: 'doughnut', label: ['环形图', 'Doughnut'] },
        { value: 'rose', label: ['玫瑰图', 'Rose'] },
      ]),
      field('showLegend', ['显示图例', 'Show Legend'], both('true'), 'select', YES_NO),
    ],
    build(form) {
      const kind = form.text('chartType');
      const radius = kind === 'doughnut' ? ['40%', '70%'] : kind === 'rose' ? ['20%', '70%'] : '50%';
      return {
        tooltip: { trigger: 'item' },
        legend: form.text('showLegend') === 'true' ? { orient: 'vertical', left: 'left' } : { show: false },
        series: [
          {
            name: form.text('seriesName') || form.say(['数据', 'Data']),
            type: 'pie',
            radius,
            roseType: kind === 'rose' ? 'area' : false,
            data: pairs(form),
          },
        ],
      };
    },
  },
  {
    type: 'echarts-scatter',
    name: ['散点图', 'Scatter Chart'],
    icon: 'fas fa-braille',
    keywords: ['scatter', '散点图'],
    defaultTitle: ['散点图', 'Scatter Chart'],
    fields: [
      field(
        'scatterData',
        ['数据（格式：x,y 每行一个点）', 'Data (format: x,y one per line)'],
        lines(SCATTER_POINTS),
        'textarea',
      ),
      field('symbolSize', ['点大小', 'Symbol Size'], both('20')),
    ],
    build(form) {
      const points = form
        .nonEmpty(form.partLines('scatterData', ',', 2), ['数据', 'Data'])
        .map(([x, y]) => [form.number(x), form.number(y)]);
      return {
        tooltip: { trigger: 'item' },
        xAxis: {},
        yAxis: {},
        series: [{ type: 'scatter', symbolSize: form.integer('symbolSize', 20), data: points }],
      };
    },
  },
  {
    type: 'echarts-radar',
    name: ['雷达图', 'Radar Chart'],
    icon: 'fas fa-bullseye',
    keywords: ['radar', '雷达图'],
    defaultTitle: ['能力分析', 'Ability Analysis'],
    fields: [
      field(
        'indicators',
        ['指标（格式：名称:最大值，每行一个）', 'Indicators (format: name:max, one per line)'],
        lines(
          ['销售', '管理', '技术', '沟通', '创新', '执行'].map((name) => `${name}:100`),
          ['Sales', 'Admin', 'IT', 'Customer', 'R&D', 'Marketing'].map((name) => `${name}:100`),
        ),
        'textarea',
      ),
      ...seriesFields(
        [
          ['人员A', 'Person A'],
          ['人员B', 'Person B'],
        ],
        ['85, 70, 90, 75, 80, 65', '70, 85, 75, 90, 65, 80'],
      ),
    ],
    build(form) {
      const indicator = form
        .nonEmpty(form.partLines('indicators', ':', 2), ['指标', 'Indicators'])
        .map(([name, max]) => ({ name: name!.trim(), max: form.number(max, 100) }));
      const entries = [1, 2].map((number) => ({
        value: form.series(`series${number}Data`, [`系列${number}`, `Series ${number}`]),
        name: seriesName(form, number),
      }));
      return {
        legend: { data: entries.map((entry) => entry.name), ...LEGEND_AT_BOTTOM },
        tooltip: {},
        radar: { indicator },
        series: [{ name: form.text('title') || form.say(['数据', 'Data']), type: 'radar', data: entries }],
      };
    },
  },
  {
    type: 'echarts-funnel',
    name: ['漏斗图', 'Funnel Chart'],
    icon: 'fas fa-filter',
    keywords: ['funnel', '漏斗图'],
    defaultTitle: ['销售漏斗', 'Sales Funnel'],
    fields: [
      pairsField([
        ['展现', 'Show', 100],
        ['点击', 'Click', 80],
        ['访问', 'Visit', 60],
        ['咨询', 'Inquiry', 40],
        ['订单', 'Order', 20],
      ]),
      field('sort', ['排序方式', 'Sort Order'], both('descending'), 'select', [
        { value: 'descending', label: ['降序', 'Descending'] },
        { value: 'ascending', label: ['升序', 'Ascending'] },
        { value: 'none', label: ['不排序', 'None'] },
      ]),
    ],
    build(form) {
      return {
        tooltip: { trigger: 'item' },
        series: [
          {
            name: form.text('title') || form.say(['漏斗', 'Funnel']),
            type: 'funnel',
            left: '10%',
            top: 60,
            bottom: 60,
            width: '80%',
            min: 0,
            max: 100,
            minSize: '0%',
            maxSize: '100%',
            sort: form.text('sort') || 'descending',
            gap: 2,
            label: { show: true, position: 'inside' },
            data: pairs(form),
          },
        ],
      };
    },
  },
  {
    type: 'echarts-gauge',
    name: ['仪表盘', 'Gauge Chart'],
    icon: 'fas fa-tachometer-alt',
    keywords: ['gauge', '仪表盘', '速度表'],
    defaultTitle: ['绩效评分', 'Performance Score'],
    fields: [
      field('value', ['数值 (0-100)', 'Value (0-100)'], both('75')),
      field('name', ['指标名称', 'Indicator Name'], ['得分', 'Score']),
      field('min', ['最小值', 'Minimum'], both('0')),
      field('max', ['最大值', 'Maximum'], both('100')),
    ],
    build(form) {
      return {
        series: [
          {
            type: 'gauge',
            min: form.number(form.text('min'), 0),
            max: form.number(form.text('max'), 100),
            progress: { show: true, width: 18 },
            axisLine: { lineStyle: { width: 18 } },
            axisTick: { show: false },
            splitLine: { length: 15, lineStyle: { width: 2, color: '#999' } },
            axisLabel: { distance: 25, color: '#999', fontSize: 14 },
            anchor: { show: true, showAbove: true, size: 25, itemStyle: { borderWidth: 10 } },
            title: { show: true },
            detail: { valueAnimation: true, fontSize: 40, offsetCenter: [0, '70%'] },
            data: [{ value: form.number(form.text('value')), name: form.text('name') || form.say(['得分', 'Score']) }],
          },
        ],
      };
    },
  },
  {
    type: 'echarts-heatmap',
    name: ['热力图', 'Heatmap'],
    icon: 'fas fa-th',
    keywords: ['heatmap', '热力图', '热图'],
    defaultTitle: ['活动热力图', 'Activity Heatmap'],
    fields: [
      field('xLabels', ['X轴标签（逗号分隔）', 'X-Axis Labels (comma separated)'], both('A,B,C,D,E,F')),
      field('yLabels', ['Y轴标签（逗号分隔）', 'Y-Axis Labels (comma separated)'], both('1,2,3,4,5')),
      field(
        'dataValues',
        ['数据（格式：x,y,数值 每行一个）', 'Data (format: x,y,value one per line)'],
        lines(HEATMAP_CELLS),
        'textarea',
      ),
    ],
    build(form) {
      const cells = form
        .nonEmpty(form.partLines('dataValues', ',', 3), ['数据', 'Data'])
        .map(([x, y, value]) => [form.integerOf(x), form.integerOf(y), form.number(value)] as const);
      const largest = Math.max(...cells.map((cell) => cell[2]));
      const axis = (data: string[]) => ({ type: 'category', data, splitArea: { show: true } });
      return {
        tooltip: { position: 'top' },
        grid: { height: '50%', top: '10%' },
        xAxis: axis(form.commaList('xLabels')),
        yAxis: axis(form.commaList('yLabels')),
        visualMap: {
          min: 0,
          max: largest === 0 ? 10 : largest,
          calculable: true,
          orient: 'horizontal',
          left: 'center',
          bottom: '15%',
        },
        series: [
          {
            name: form.say(['数值', 'Value']),
            type: 'heatmap',
            data: cells,
            label: { show: true },
            emphasis: { itemStyle: { shadowBlur: 10, shadowColor: 'rgba(0, 0, 0, 0.5)' } },
          },
        ],
      };
    },
  },
  {
    type: 'echarts-treemap',
    name: ['树图', 'Treemap'],
    icon: 'fas fa-sitemap',
    keywords: ['treemap', '树图', '矩形树图'],
    defaultTitle: ['类别分布', 'Category Distribution'],
    fields: [
      pairsField([
        ['电子产品', 'Electronics', 40],
        ['服装', 'Clothing', 30],
        ['食品', 'Food', 20],
        ['图书', 'Books', 10],
      ]),
    ],
    build(form) {
      return { tooltip: { formatter: '{b}: {c}' }, series: [{ type: 'treemap', data: pairs(form) }] };
    },
  },
  {
    type: 'echarts-sunburst',
    name: ['旭日图', 'Sunburst'],
    icon: 'fas fa-sun',
    keywords: ['sunburst', '旭日图', '多层饼图'],
    defaultTitle: ['层级数据', 'Hierarchical Data'],
    fields: [
      field(
        'dataJson',
        ['数据（带children的JSON格式）', 'Data (JSON format with children)'],
        both(SUNBURST_DEFAULT),
        'textarea',
      ),
    ],
    build(form) {
      const data = sunburstData(form.text('dataJson'));
      form.countNodes(data);
      return { series: { type: 'sunburst', data, radius: [0, '90%'], label: { rotate: 'radial' } } };
    },
  },
  {
    type: 'echarts-sankey',
    name: ['桑基图', 'Sankey'],
    icon: 'fas fa-project-diagram',
    keywords: ['sankey', '桑基图', '流向图'],
    defaultTitle: ['流向图', 'Flow Diagram'],
    fields: [
      field(
        'nodes',
        ['节点（每行一个）', 'Nodes (one per line)'],
        lines(
          ['来源A', '来源B', '处理C', '输出D', '输出E'],
          ['Source A', 'Source B', 'Process C', 'Output D', 'Output E'],
        ),
        'textarea',
      ),
      field(
        'links',
        ['连接（格式：源|目标|数值）', 'Links (format: source|target|value)'],
        lines(
          ['来源A|处理C|30', '来源B|处理C|20', '处理C|输出D|35', '处理C|输出E|15'],
          ['Source A|Process C|30', 'Source B|Process C|20', 'Process C|Output D|35', 'Process C|Output E|15'],
        ),
        'textarea',
      ),
    ],
    build(form) {
      const names = form
        .allLines('nodes')
        .map((line) => line.trim())
        .filter((name) => name !== '');
      const links = form.partLines('links', '|', 3).map(([source, target, value]) => ({
        source: source!.trim(),
        target: target!.trim(),
        value: form.number(value),
      }));
      form.checkSankey(names, links);
      return {
        tooltip: { trigger: 'item', triggerOn: 'mousemove' },
        series: {
          type: 'sankey',
          layout: 'none',
          emphasis: { focus: 'adjacency' },
          data: names.map((name) => ({ name })),
          links,
        },
      };
    },
  },
  {
    type: 'echarts-graph',
    name: ['关系图', 'Graph'],
    icon: 'fas fa-network-wired',
    keywords: ['graph', '关系图', '网络图', '力导向图'],
    defaultTitle: ['网络关系图', 'Network Graph'],
    fields: [
      field(
        'nodes',
        ['节点（格式：名称:数值，每行一个）', 'Nodes (format: name:value, one per line)'],
        lines(['A:10', 'B:20', 'C:15', 'D:8', 'E:12']),
        'textarea',
      ),
      field(
        'links',
        ['连接（格式：源|目标，每行一个）', 'Links (format: source|target, one per line)'],
        lines(['A|B', 'A|C', 'B|C', 'C|D', 'D|E']),
        'textarea',
      ),
    ],
    build(form) {
      const nodes = form.allLines('nodes').map((line, index) => {
        const [name, value] = line.split(':');
        return { name: name!.trim(), value: form.number(value, 10), id: index };
      });
      const indexOf = (name: string) => nodes.findIndex((node) => node.name === name.trim());
      const links = form
        .partLines('links', '|', 2)
        .map(([source, target]) => ({ source: indexOf(source!), target: indexOf(target!) }))
        .filter((link) => link.source >= 0 && link.target >= 0);
      return {
        tooltip: {},
        series: [
          {
            type: 'graph',
            layout: 'force',
            animation: false,
            label: { show: true, position: 'right', formatter: '{b}' },
            draggable: true,
            roam: true,
            force: { repulsion: 100 },
            data: nodes,
            links,
          },
        ],
      };
    },
  },
  {
    type: 'echarts-candlestick',
    name: ['K线图', 'Candlestick'],
    icon: 'fas fa-chart-line',
    keywords: ['candlestick', 'k线图', '蜡烛图', '股票'],
    fallbackTitle: ['K线图', 'Candlestick Chart'],
    defaultTitle: ['股票价格', 'Stock Price'],
    fields: [
      field('dates', ['日期（逗号分隔）', 'Dates (comma separated)'], both('Day1,Day2,Day3,Day4,Day5')),
      field(
        'candleData',
        ['数据（格式：开盘,收盘,最低,最高 每行一个）', 'Data (format: open,close,low,high one per line)'],
        lines(['20,34,10,38', '40,35,30,50', '31,38,33,44', '38,15,5,42', '50,45,35,55']),
        'textarea',
      ),
    ],
    build(form) {
      const candles = form
        .nonEmpty(form.partLines('candleData', ',', 4), ['数据', 'Data'])
        .map((parts) => parts.slice(0, 4).map((part) => form.number(part)));
      return {
        tooltip: { trigger: 'axis', axisPointer: { type: 'cross' } },
        xAxis: { data: form.commaList('dates') },
        yAxis: {},
        series: [{ type: 'candlestick', data: candles }],
      };
    },
  },
  {
    type: 'echarts-boxplot',
    name: ['箱线图', 'Boxplot'],
    icon: 'fas fa-box',
    keywords: ['boxplot', '箱线图', '盒须图'],
    defaultTitle: ['数据分布', 'Data Distribution'],
    fields: [
      field(
        'categories',
        ['类别（逗号分隔）', 'Categories (comma separated)'],
        ['组A,组B,组C', 'Group A,Group B,Group C'],
      ),
      field(
        'boxData',
        [
          '数据（格式：最小值,第一四分位数,中位数,第三四分位数,最大值 每行一个）',
          'Data (format: min,Q1,median,Q3,max one per line)',
        ],
        lines(['655,850,940,980,1175', '672,800,845,885,1012', '780,840,855,880,940']),
        'textarea',
      ),
    ],
    build(form) {
      const boxes = form
        .nonEmpty(form.partLines('boxData', ',', 5), ['数据', 'Data'])
        .map((parts) => parts.slice(0, 5).map((part) => form.number(part)));
      return {
        tooltip: { trigger: 'item', axisPointer: { type: 'shadow' } },
        grid: { left: '10%', right: '10%', bottom: '15%' },
        xAxis: { type: 'category', data: form.commaList('categories'), boundaryGap: true },
        yAxis: { type: 'value' },
        series: [{ name: 'boxplot', type: 'boxplot', data: boxes }],
      };
    },
  },
  {
    type: 'echarts-pictorialbar',
    name: ['象形柱图', 'PictorialBar'],
    icon: 'fas fa-image',
    keywords: ['pictorialBar', '象形柱图', '图标柱状图'],
    fallbackTitle: ['象形柱图', 'Pictorial Bar'],
    defaultTitle: ['图标柱状图', 'Icon Bar Chart'],
    fields: [
      field('categories', ['类别（逗号分隔）', 'Categories (comma separated)'], both('A,B,C,D')),
      field('values', ['数值（逗号分隔）', 'Values (comma separated)'], both('123,60,25,18')),
    ],
    build(form) {
      const values = form.series('values', ['数值', 'Values']);
      const hidden = { show: false };
      return {
        xAxis: { data: form.commaList('categories'), axisTick: hidden, axisLine: hidden, axisLabel: hidden },
        yAxis: {
          max: Math.max(...values) * 1.2,
          axisLine: hidden,
          axisTick: hidden,
          axisLabel: hidden,
          splitLine: hidden,
        },
        series: [
          {
            type: 'pictorialBar',
            symbol: PICTORIAL_SYMBOL,
            itemStyle: { opacity: 0.5 },
            emphasis: { itemStyle: { opacity: 1 } },
            data: values,
            z: 10,
          },
          {
            type: 'pictorialBar',
            symbol: PICTORIAL_SYMBOL,
            itemStyle: { color: '#4a90e2' },
            data: values,
            z: 20,
            symbolClip: true,
          },
        ],
      };
    },
  },
  {
    type: 'echarts-themeriver',
    name: ['主题河流图', 'ThemeRiver'],
    icon: 'fas fa-water',
    keywords: ['themeriver', '主题河流图', '河流图'],
    defaultTitle: ['主题河流图', 'Theme River'],
    fields: [
      field(
        'riverData',
        ['数据（格式：日期,数值,类别 每行一个）', 'Data (format: date,value,category one per line)'],
        lines(RIVER_ROWS),
        'textarea',
      ),
    ],
    build(form) {
      const rows = form
        .nonEmpty(form.partLines('riverData', ',', 3), ['数据', 'Data'])
        .map(([date, value, category]) => [date!.trim(), form.number(value), category!.trim()]);
      return {
        tooltip: {
          trigger: 'axis',
          axisPointer: { type: 'line', lineStyle: { color: 'rgba(0,0,0,0.2)', width: 1, type: 'solid' } },
        },
        singleAxis: {
          type: 'time',
          top: 50,
          bottom: 50,
          axisPointer: { animation: true, label: { show: true } },
          splitLine: { show: true, lineStyle: { type: 'dashed', opacity: 0.2 } },
        },
        series: [
          {
            type: 'themeRiver',
            emphasis: { itemStyle: { shadowBlur: 20, shadowColor: 'rgba(0, 0, 0, 0.8)' } },
            data: rows,
          },
        ],
      };
    },
  },
];

export const TITLE_FIELD_LABEL: Bilingual = ['图表标题', 'Chart Title'];

/** "Professional line chart with ECharts" and its like. */
export function templateDescription(template: EChartsTemplateSpec, language: Language): string {
  const [zh, en] = template.name;
  return inLanguage(language, [`使用ECharts的专业${zh}`, `Professional ${en.toLowerCase()} with ECharts`]);
}

/** Every field of a template's form, the title first. */
export function formFields(template: EChartsTemplateSpec): FieldSpec[] {
  return [field('title', TITLE_FIELD_LABEL, template.defaultTitle), ...template.fields];
}

/** The chart option for a form's raw texts; throws a ChartInputError for data it cannot draw. */
export function chartOption(
  template: EChartsTemplateSpec,
  values: Readonly<Record<string, string>>,
  language: Language,
): ChartOption {
  const form = new FormText(values, language);
  const fallback = template.fallbackTitle ?? template.name;
  return { title: { text: form.text('title') || form.say(fallback), left: 'center' }, ...template.build(form) };
}

/** A form's raw texts as the defaults give them, in `language`. */
export function defaultTexts(template: EChartsTemplateSpec, language: Language): Record<string, string> {
  return Object.fromEntries(formFields(template).map((spec) => [spec.name, inLanguage(language, spec.defaultValue)]));
}
