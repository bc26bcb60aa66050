// The fifteen Mermaid diagram templates: each one's form and the diagram text it writes from the
// form's values. Pure: the language is handed in, nothing reads the page.

import type { DictionaryKey } from '../../../shell/i18n/texts';
import { inLanguage, shortestDecimal, type Bilingual, type Language } from '../chartInput';
import { both, countOptions, lines, type FieldSpec } from '../fields';
import { collectValue, TemplateValues, type FormValues } from './values';

export interface MermaidTemplate {
  /** Its name's dictionary key, which also names the template. */
  readonly nameKey: DictionaryKey;
  readonly descriptionKey: DictionaryKey;
  /** Font Awesome classes. */
  readonly icon: string;
  readonly keywords: readonly string[];
  readonly fields: readonly FieldSpec[];
  /** The select that decides how many numbered series fields ("line3Name") are shown. */
  readonly series?: { readonly countField: string; readonly prefix: string };
  body(values: TemplateValues): string[];
}

const INDENT = '    ';

/** Node names by position: A to Z, then names that stay unique and valid past the alphabet. */
export function nodeName(index: number): string {
  return index < 26 ? String.fromCharCode(65 + index) : `N${index}`;
}

/**
 * A node label as flowchart syntax reads it: plain when it holds nothing the syntax gives a
 * meaning, else quoted with the quote and angle brackets as Mermaid's entity codes, so a label
 * can neither end its node early nor carry markup.
 */
export function nodeLabel(label: string): string {
  if (!/["[\](){}<>|#;`]/.test(label)) return label;
  return `"${label.replace(/#/g, '#35;').replace(/"/g, '#quot;').replace(/</g, '#lt;').replace(/>/g, '#gt;')}"`;
}

/** A text inside double quotes of a diagram line; a quote inside would end it. */
const quoted = (value: string): string => `"${value.replace(/"/g, "'")}"`;

const text = (
  name: string,
  label: FieldSpec['label'],
  defaultValue: Bilingual,
  placeholder?: Bilingual,
): FieldSpec => ({
  name,
  label,
  type: 'text',
  defaultValue,
  ...(placeholder ? { placeholder } : {}),
});

const area = (
  name: string,
  label: FieldSpec['label'],
  defaultValue: Bilingual,
  placeholder?: Bilingual,
): FieldSpec => ({
  name,
  label,
  type: 'textarea',
  defaultValue,
  ...(placeholder ? { placeholder } : {}),
});

const key = (name: DictionaryKey, number?: number) =>
  number === undefined ? { key: name } : { key: name, name: String(number) };

function flowchart(values: TemplateValues): string[] {
  const steps = values.required('steps', 1, ['步骤', 'step']);
  const body = [`graph ${values.text('direction') || 'TD'}`];
  const [yes, no] = [values.say(['是', 'Yes']), values.say(['否', 'No'])];
  steps.slice(0, -1).forEach((step, index) => {
    const [from, to, next] = [nodeName(index), nodeName(index + 1), nodeLabel(steps[index + 1]!)];
    if (step.includes('?') || step.includes('决策')) {
      body.push(`${INDENT}${from}{${nodeLabel(step)}} -->|${yes}| ${to}[${next}]`);
      body.push(`${INDENT}${from} -->|${no}| ${nodeName(Math.max(index - 1, 0))}`);
    } else {
      body.push(`${INDENT}${from}[${nodeLabel(step)}] --> ${to}[${next}]`);
    }
  });
  return body;
}

function sequence(values: TemplateValues): string[] {
  const participants = values.required('participants', 1, ['参与者', 'participant']);
  const messages = values.list('messages');
  const body = ['sequenceDiagram'];
  participants.forEach((name, index) => body.push(`${INDENT}participant ${nodeName(index)} as ${name}`));
  const count = Math.min(messages.length, participants.length - 1);
  for (let index = 0; index < count; index++) {
    body.push(`${INDENT}${nodeName(index)}->>${nodeName(index + 1)}: ${messages[index]}`);
  }
  return body;
}

function classes(values: TemplateValues): string[] {
  const [first, ...rest] = values.required('classes', 1, ['类', 'class']);
  const extendsWord = values.say(['继承', 'extends']);
  return [
    'classDiagram',
    ...rest.map((name) => `${INDENT}${first} <|-- ${name} : ${extendsWord}`),
    `${INDENT}class ${first} {`,
    `${INDENT}${INDENT}+String name`,
    `${INDENT}${INDENT}+makeSound()`,
    `${INDENT}}`,
  ];
}

function states(values: TemplateValues): string[] {
  const names = values.required('states', 1, ['状态', 'state']);
  const event = values.say([' : 事件', ' : event']);
  return [
    'stateDiagram-v2',
    `${INDENT}[*] --> ${names[0]}`,
    ...names.slice(0, -1).map((name, index) => `${INDENT}${name} --> ${names[index + 1]}${event}${index + 1}`),
    `${INDENT}${names[names.length - 1]} --> [*]`,
  ];
}

function gantt(values: TemplateValues): string[] {
  const tasks = values.required('tasks', 1, ['任务', 'task']);
  const durations = values.list('durations');
  if (durations.length < tasks.length) {
    throw values.refuse(['每个任务都需要一个持续时间', 'Every task needs a duration']);
  }
  return [
    'gantt',
    `${INDENT}title ${values.say(['项目计划', 'Project Plan'])}`,
    `${INDENT}dateFormat YYYY-MM-DD`,
    ...tasks.map(
      (task, index) =>
        `${INDENT}${task} :task${index}${index > 0 ? `, after task${index - 1}` : ''}, ${durations[index]}`,
    ),
  ];
}

function pie(values: TemplateValues): string[] {
  const items = values.list('items');
  const amounts = values.list('values');
  const count = Math.min(items.length, amounts.length);
  const body = [`pie title ${values.text('title') || values.say(['分布', 'Distribution'])}`];
  for (let index = 0; index < count; index++) {
    const amount = Number(amounts[index]!.trim());
    if (!Number.isFinite(amount)) {
      throw values.refuse([`“${amounts[index]}”不是数值`, `"${amounts[index]}" is not a number`]);
    }
    body.push(`${INDENT}${quoted(items[index]!)} : ${shortestDecimal(amount)}`);
  }
  return body;
}

interface XyChart {
  readonly prefix: 'line' | 'bar';
  readonly frontTitle: Bilingual;
  readonly title: Bilingual;
  readonly missing: readonly number[];
  readonly seriesWord: Bilingual;
  readonly label: (labels: string[]) => string;
}

function xyChart(chart: XyChart, values: TemplateValues): string[] {
  // A single label (no comma) is one text, which the chart cannot spread over an axis.
  const labels = values.list('xLabels');
  if (typeof values.raw('xLabels') !== 'object') {
    throw values.refuse([
      'X 轴标签至少需要两个，用逗号分隔',
      'X-axis labels need at least two values separated by commas',
    ]);
  }
  const count = Math.min(Math.max(Number.parseInt(values.text(`${chart.prefix}Count`), 10) || 1, 1), 5);
  const series: number[][] = [];
  for (let number = 1; number <= count; number++) {
    const name = `${values.say(chart.seriesWord)} ${number}`;
    series.push(values.numbers(`${chart.prefix}${number}Values`, chart.missing, name));
  }
  const largest = Math.max(...series.flat());
  const title = values.text('title');
  return [
    '---',
    `title: ${title || values.say(chart.frontTitle)}`,
    '---',
    'xychart-beta',
    `${INDENT}title ${quoted(title || values.say(chart.title))}`,
    `${INDENT}x-axis ${chart.label(labels)}`,
    `${INDENT}y-axis ${quoted(values.text('yLabel') || values.say(['数值', 'Value']))} 0 --> ${shortestDecimal(largest * 1.2)}`,
    ...series.map((numbers) => `${INDENT}${chart.prefix} [${numbers.map(shortestDecimal).join(', ')}]`),
  ];
}

function erDiagram(values: TemplateValues): string[] {
  const entities = values.required('entities', 1, ['实体', 'entity']);
  const has = values.say([' : 拥有', ' : has']);
  return [
    'erDiagram',
    ...entities.slice(0, -1).map((entity, index) => `${INDENT}${entity} ||--o{ ${entities[index + 1]}${has}`),
    ...entities.flatMap((entity) => [
      `${INDENT}${entity} {`,
      `${INDENT}${INDENT}int id PK`,
      `${INDENT}${INDENT}string name`,
      `${INDENT}}`,
    ]),
  ];
}

/** Pairs a section list with a second list, as far as both go. */
function sectionPairs(values: TemplateValues, second: string): [string, string][] {
  const sections = values.list('sections');
  const entries = values.list(second);
  return sections.slice(0, entries.length).map((section, index) => [section, entries[index]!]);
}

function journey(values: TemplateValues): string[] {
  const user = values.say([': 5: 用户', ': 5: User']);
  return [
    'journey',
    `${INDENT}title ${values.text('title') || values.say(['用户旅程', 'User Journey'])}`,
    ...sectionPairs(values, 'tasks').flatMap(([section, task]) => [
      `${INDENT}section ${section}`,
      `      ${task}${user}`,
    ]),
  ];
}

function gitGraph(values: TemplateValues): string[] {
  const branches = values.list('branches');
  return [
    'gitGraph',
    `${INDENT}commit id: ${quoted(values.say(['初始提交', 'Initial commit']))}`,
    ...branches
      .slice(1)
      .flatMap((branch) => [
        `${INDENT}branch ${branch}`,
        `${INDENT}checkout ${branch}`,
        `${INDENT}commit id: ${quoted(values.language === 'en' ? `Commit on ${branch}` : `提交在${branch}`)}`,
      ]),
  ];
}

function mindmap(values: TemplateValues): string[] {
  return [
    'mindmap',
    `  root((${values.text('center') || values.say(['主题', 'Topic'])}))`,
    ...values.list('branches').map((branch) => `${INDENT}${branch}`),
  ];
}

function timeline(values: TemplateValues): string[] {
  return [
    'timeline',
    `${INDENT}title ${values.text('title') || values.say(['项目时间线', 'Project Timeline'])}`,
    ...sectionPairs(values, 'events').flatMap(([section, event]) => [
      `${INDENT}section ${section}`,
      `${INDENT}${INDENT}${event}`,
    ]),
  ];
}

function c4(values: TemplateValues): string[] {
  const type = values.text('type') === 'Container' ? 'Container' : 'Context';
  const title = values.language === 'en' ? `System ${type} Diagram` : `系统${type} 图`;
  const say = (words: Bilingual) => quoted(values.say(words));
  const system = quoted(values.text('systemName') || values.say(['我的系统', 'My System']));
  return [
    `C4${type}`,
    `${INDENT}title ${title}`,
    '',
    `${INDENT}Person(user, ${say(['用户', 'User'])}, ${say(['系统用户', 'System user'])})`,
    `${INDENT}System(system, ${system}, ${say(['核心系统', 'Core system'])})`,
    `${INDENT}Rel(user, system, ${say(['使用', 'Uses'])})`,
  ];
}

function network(values: TemplateValues): string[] {
  const layers = values.required('layers', 1, ['层级', 'layer']);
  const node = values.say(['节点', 'Node']);
  return [
    'graph TB',
    ...layers.flatMap((layer, index) => [
      `${INDENT}subgraph ${nodeLabel(layer)}`,
      `${INDENT}${INDENT}Node${index}[${nodeLabel(`${layer} ${node}`)}]`,
      `${INDENT}end`,
      ...(index < layers.length - 1 ? [`${INDENT}Node${index} --> Node${index + 1}`] : []),
    ]),
  ];
}

function seriesFields(
  prefix: 'line' | 'bar',
  nameKey: DictionaryKey,
  valuesKey: DictionaryKey,
  names: Bilingual[],
  defaults: string[],
  placeholders: string[],
): FieldSpec[] {
  return names.flatMap((name, index) => [
    text(`${prefix}${index + 1}Name`, key(nameKey, index + 1), name),
    text(`${prefix}${index + 1}Values`, key(valuesKey, index + 1), both(defaults[index]!), both(placeholders[index]!)),
  ]);
}

const PRODUCTS: Bilingual[] = ['A', 'B', 'C', 'D', 'E'].map((letter) => [`产品${letter}`, `Product ${letter}`]);
const YEARS: Bilingual[] = [
  ['2023年', '2023'],
  ['2024年', '2024'],
  ['2025年', '2025'],
  ['目标', 'Target'],
  ['预测', 'Forecast'],
];
const QUARTERS = both('Q1, Q2, Q3, Q4');

export const MERMAID_TEMPLATES: readonly MermaidTemplate[] = [
  {
    nameKey: 'flowchart',
    descriptionKey: 'flowchartDescription',
    icon: 'fas fa-project-diagram',
    keywords: ['flowchart', '流程图', 'flow'],
    fields: [
      area(
        'steps',
        key('flowSteps'),
        lines(['开始', '处理', '决策?', '结束'], ['Start', 'Process', 'Decision?', 'End']),
      ),
      {
        name: 'direction',
        label: key('direction'),
        type: 'select',
        defaultValue: both('TD'),
        options: (
          [
            ['TD', 'topToBottom'],
            ['LR', 'leftToRight'],
            ['BT', 'bottomToTop'],
            ['RL', 'rightToLeft'],
          ] as const
        ).map(([value, label]) => ({ value, label: key(label) })),
      },
    ],
    body: flowchart,
  },
  {
    nameKey: 'sequenceDiagram',
    descriptionKey: 'sequenceDiagramDescription',
    icon: 'fas fa-exchange-alt',
    keywords: ['sequence', '序列图', '时序图'],
    fields: [
      area(
        'participants',
        key('participants'),
        lines(['用户', '系统', '数据库'], ['User', 'System', 'Database']),
        lines(['用户', '前端', 'API', '数据库'], ['User', 'Frontend', 'API', 'Database']),
      ),
      area(
        'messages',
        key('messages'),
        lines(['请求数据', '查询', '返回结果'], ['Request data', 'Query', 'Return result']),
      ),
    ],
    body: sequence,
  },
  {
    nameKey: 'classDiagram',
    descriptionKey: 'classDiagramDescription',
    icon: 'fas fa-sitemap',
    keywords: ['class', '类图', 'classDiagram'],
    fields: [area('classes', key('classNames'), lines(['动物', '狗', '猫'], ['Animal', 'Dog', 'Cat']))],
    body: classes,
  },
  {
    nameKey: 'stateDiagram',
    descriptionKey: 'stateDiagramDescription',
    icon: 'fas fa-sync-alt',
    keywords: ['state', '状态图', 'stateDiagram'],
    fields: [
      area(
        'states',
        key('stateNames'),
        lines(['待付款', '已付款', '已发货', '已收货'], ['Pending', 'Paid', 'Shipped', 'Received']),
      ),
    ],
    body: states,
  },
  {
    nameKey: 'ganttChart',
    descriptionKey: 'ganttChartDescription',
    icon: 'fas fa-chart-gantt',
    keywords: ['gantt', '甘特图', 'project'],
    fields: [
      area(
        'tasks',
        key('taskNames'),
        lines(['需求分析', '设计', '开发', '测试'], ['Analysis', 'Design', 'Development', 'Testing']),
      ),
      area('durations', key('durations'), lines(['7d', '5d', '10d', '5d'])),
    ],
    body: gantt,
  },
  {
    nameKey: 'pieChart',
    descriptionKey: 'pieChartDescription',
    icon: 'fas fa-chart-pie',
    keywords: ['pie', '饼图', '比例'],
    fields: [
      text('title', key('chartTitle'), ['市场份额', 'Market Share'], ['分布', 'Distribution']),
      area('items', key('itemNames'), lines(['产品A', '产品B', '产品C'], ['Product A', 'Product B', 'Product C'])),
      area('values', key('values'), lines(['35', '25', '40'])),
    ],
    body: pie,
  },
  {
    nameKey: 'lineChart',
    descriptionKey: 'lineChartDescription',
    icon: 'fas fa-chart-line',
    keywords: ['line', '折线图', '趋势'],
    series: { countField: 'lineCount', prefix: 'line' },
    fields: [
      text('title', key('chartTitle'), ['销售趋势', 'Sales Trend']),
      text('xLabels', key('xLabels'), QUARTERS, both('Jan, Feb, Mar, Apr')),
      text('yLabel', key('yLabel'), ['销售额', 'Sales']),
      {
        name: 'lineCount',
        label: key('numberOfLines'),
        type: 'select',
        defaultValue: both('2'),
        options: countOptions(),
      },
      ...seriesFields(
        'line',
        'lineName',
        'lineValues',
        PRODUCTS,
        ['100, 150, 120, 180', '80, 120, 160, 140', '60, 90, 110, 130', '120, 100, 140, 160', '90, 110, 100, 120'],
        ['10, 20, 30, 40', '15, 25, 35, 45', '20, 30, 25, 35', '25, 35, 45, 55', '30, 40, 50, 60'],
      ),
    ],
    body: (values) =>
      xyChart(
        {
          prefix: 'line',
          frontTitle: ['折线图', 'Line Chart'],
          title: ['趋势', 'Trend'],
          missing: [10, 20, 30, 40],
          seriesWord: ['线条', 'Line'],
          label: (labels) => `[${labels.join(', ')}]`,
        },
        values,
      ),
  },
  {
    nameKey: 'barChart',
    descriptionKey: 'barChartDescription',
    icon: 'fas fa-chart-bar',
    keywords: ['bar', '柱状图', '条形图'],
    series: { countField: 'barCount', prefix: 'bar' },
    fields: [
      text('title', key('chartTitle'), ['季度销售', 'Quarterly Sales']),
      text('xLabels', key('xLabels'), QUARTERS, both('A, B, C')),
      text('yLabel', key('yLabel'), ['销售额', 'Sales']),
      {
        name: 'barCount',
        label: key('numberOfSeries'),
        type: 'select',
        defaultValue: both('2'),
        options: countOptions(),
      },
      ...seriesFields(
        'bar',
        'seriesName',
        'seriesValues',
        YEARS,
        ['150, 180, 120, 190', '170, 200, 140, 210', '180, 220, 160, 230', '200, 240, 180, 250', '210, 250, 190, 260'],
        ['10, 20, 15', '15, 25, 20', '20, 30, 25', '25, 35, 30', '30, 40, 35'],
      ),
    ],
    body: (values) =>
      xyChart(
        {
          prefix: 'bar',
          frontTitle: ['柱状图', 'Bar Chart'],
          title: ['对比', 'Comparison'],
          missing: [10, 20, 15],
          seriesWord: ['系列', 'Series'],
          label: (labels) => `[${labels.map(quoted).join(', ')}]`,
        },
        values,
      ),
  },
  {
    nameKey: 'erDiagram',
    descriptionKey: 'erDiagramDescription',
    icon: 'fas fa-database',
    keywords: ['er', 'er图', 'entity'],
    fields: [area('entities', key('entityNames'), lines(['用户', '订单', '产品'], ['USER', 'ORDER', 'PRODUCT']))],
    body: erDiagram,
  },
  {
    nameKey: 'userJourney',
    descriptionKey: 'userJourneyDescription',
    icon: 'fas fa-walking',
    keywords: ['journey', '用户旅程'],
    fields: [
      text('title', key('journeyTitle'), ['购物体验', 'Shopping Experience']),
      area('sections', key('sections'), lines(['浏览', '购买', '售后'], ['Browse', 'Purchase', 'After-sales'])),
      area(
        'tasks',
        key('tasks'),
        lines(['查看商品', '下单支付', '收货评价'], ['View products', 'Place order', 'Leave review']),
      ),
    ],
    body: journey,
  },
  {
    nameKey: 'gitGraph',
    descriptionKey: 'gitGraphDescription',
    icon: 'fab fa-git-alt',
    keywords: ['git', 'git graph', '分支'],
    fields: [
      area(
        'branches',
        key('branchNames'),
        lines(['main', 'develop', 'feature']),
        lines(['main', 'develop', 'feature/login']),
      ),
    ],
    body: gitGraph,
  },
  {
    nameKey: 'mindmap',
    descriptionKey: 'mindmapDescription',
    icon: 'fas fa-brain',
    keywords: ['mindmap', '思维导图', 'mind'],
    fields: [
      text('center', key('centerTopic'), ['项目', 'Project']),
      area(
        'branches',
        key('branches'),
        lines(['规划', '设计', '开发'], ['Planning', 'Design', 'Development']),
        lines(['规划', '设计', '开发', '测试'], ['Planning', 'Design', 'Development', 'Testing']),
      ),
    ],
    body: mindmap,
  },
  {
    nameKey: 'timeline',
    descriptionKey: 'timelineDescription',
    icon: 'fas fa-clock',
    keywords: ['timeline', '时间线', '历史'],
    fields: [
      text('title', key('timelineTitle'), ['项目里程碑', 'Project Milestones']),
      area('sections', key('sections'), lines(['第一阶段', '第二阶段', '第三阶段'], ['Phase 1', 'Phase 2', 'Phase 3'])),
      area('events', key('timelineEvents'), lines(['启动', '评审', '上线'], ['Kickoff', 'Review', 'Launch'])),
    ],
    body: timeline,
  },
  {
    nameKey: 'c4Diagram',
    descriptionKey: 'c4DiagramDescription',
    icon: 'fas fa-cubes',
    keywords: ['c4', '架构图', 'architecture'],
    fields: [
      {
        name: 'type',
        label: key('diagramType'),
        type: 'select',
        defaultValue: both('Context'),
        options: ['Context', 'Container'].map((value) => ({
          value,
          label: [`${value} 图`, `${value} Diagram`] as const,
        })),
      },
      text('systemName', key('systemName'), ['Web应用', 'Web Application']),
    ],
    body: c4,
  },
  {
    nameKey: 'networkDiagram',
    descriptionKey: 'networkDiagramDescription',
    icon: 'fas fa-network-wired',
    keywords: ['network', '网络图', '拓扑'],
    fields: [
      area(
        'layers',
        key('networkLayers'),
        lines(['互联网', 'DMZ区', '应用层', '数据层'], ['Internet', 'DMZ', 'Application', 'Database']),
      ),
    ],
    body: network,
  },
];

/** A fence longer than any run of backticks in the body, so no value can close it early. */
function fenceFor(body: string): string {
  const longest = Math.max(0, ...(body.match(/`+/g) ?? []).map((run) => run.length));
  return '`'.repeat(Math.max(3, longest + 1));
}

/** The diagram's text for the form's values; throws a ChartInputError for data it cannot draw. */
export function mermaidBody(template: MermaidTemplate, values: FormValues, language: Language): string {
  return template
    .body(new TemplateValues(values, language))
    .map((line) => `${line}\n`)
    .join('');
}

/** The diagram as a Markdown block. */
export function mermaidBlock(body: string): string {
  const fence = fenceFor(body);
  return `${fence}mermaid\n${body}${fence}`;
}

/** The form's values as the fields' defaults give them, in `language`. */
export function defaultValues(template: MermaidTemplate, language: Language): FormValues {
  return Object.fromEntries(template.fields.map((field) => [field.name, collectDefault(field, language)]));
}

function collectDefault(field: FieldSpec, language: Language) {
  return collectValue(field.type, inLanguage(language, field.defaultValue));
}
