import { describe, expect, it } from 'vitest';
import { MAX_DIAGRAM_ENTRIES } from '../chartInput';
import {
  defaultValues,
  MERMAID_TEMPLATES,
  mermaidBlock,
  mermaidBody,
  nodeName,
  type MermaidTemplate,
} from './templates';
import type { FormValues } from './values';
import type { Language } from '../chartInput';

const template = (nameKey: string): MermaidTemplate => MERMAID_TEMPLATES.find((entry) => entry.nameKey === nameKey)!;

/** The body lines of a template's block for its defaults with `changes` on top. */
function body(nameKey: string, changes: FormValues = {}, language: Language = 'en'): string[] {
  const chosen = template(nameKey);
  return mermaidBody(chosen, { ...defaultValues(chosen, language), ...changes }, language)
    .split('\n')
    .slice(0, -1);
}

describe('Mermaid templates from their defaults', () => {
  it.each<[string, Language, string[]]>([
    [
      'flowchart',
      'en',
      [
        'graph TD',
        '    A[Start] --> B[Process]',
        '    B[Process] --> C[Decision?]',
        '    C{Decision?} -->|Yes| D[End]',
        '    C -->|No| B',
      ],
    ],
    [
      'flowchart',
      'zh',
      [
        'graph TD',
        '    A[开始] --> B[处理]',
        '    B[处理] --> C[决策?]',
        '    C{决策?} -->|是| D[结束]',
        '    C -->|否| B',
      ],
    ],
    [
      'sequenceDiagram',
      'en',
      [
        'sequenceDiagram',
        '    participant A as User',
        '    participant B as System',
        '    participant C as Database',
        '    A->>B: Request data',
        '    B->>C: Query',
      ],
    ],
    [
      'classDiagram',
      'en',
      [
        'classDiagram',
        '    Animal <|-- Dog : extends',
        '    Animal <|-- Cat : extends',
        '    class Animal {',
        '        +String name',
        '        +makeSound()',
        '    }',
      ],
    ],
    [
      'stateDiagram',
      'zh',
      [
        'stateDiagram-v2',
        '    [*] --> 待付款',
        '    待付款 --> 已付款 : 事件1',
        '    已付款 --> 已发货 : 事件2',
        '    已发货 --> 已收货 : 事件3',
        '    已收货 --> [*]',
      ],
    ],
    [
      'ganttChart',
      'en',
      [
        'gantt',
        '    title Project Plan',
        '    dateFormat YYYY-MM-DD',
        '    Analysis :task0, 7d',
        '    Design :task1, after task0, 5d',
        '    Development :task2, after task1, 10d',
        '    Testing :task3, after task2, 5d',
      ],
    ],
    [
      'pieChart',
      'en',
      ['pie title Market Share', '    "Product A" : 35', '    "Product B" : 25', '    "Product C" : 40'],
    ],
    [
      'lineChart',
      'en',
      [
        '---',
        'title: Sales Trend',
        '---',
        'xychart-beta',
        '    title "Sales Trend"',
        '    x-axis [Q1, Q2, Q3, Q4]',
        '    y-axis "Sales" 0 --> 216',
        '    line [100, 150, 120, 180]',
        '    line [80, 120, 160, 140]',
      ],
    ],
    [
      'barChart',
      'en',
      [
        '---',
        'title: Quarterly Sales',
        '---',
        'xychart-beta',
        '    title "Quarterly Sales"',
        '    x-axis ["Q1", "Q2", "Q3", "Q4"]',
        '    y-axis "Sales" 0 --> 252',
        '    bar [150, 180, 120, 190]',
        '    bar [170, 200, 140, 210]',
      ],
    ],
    [
      'erDiagram',
      'en',
      [
        'erDiagram',
        '    USER ||--o{ ORDER : has',
        '    ORDER ||--o{ PRODUCT : has',
        ...['USER', 'ORDER', 'PRODUCT'].flatMap((name) => [
          `    ${name} {`,
          '        int id PK',
          '        string name',
          '    }',
        ]),
      ],
    ],
    [
      'userJourney',
      'zh',
      [
        'journey',
        '    title 购物体验',
        '    section 浏览',
        '      查看商品: 5: 用户',
        '    section 购买',
        '      下单支付: 5: 用户',
        '    section 售后',
        '      收货评价: 5: 用户',
      ],
    ],
    [
      'gitGraph',
      'en',
      [
        'gitGraph',
        '    commit id: "Initial commit"',
        '    branch develop',
        '    checkout develop',
        '    commit id: "Commit on develop"',
        '    branch feature',
        '    checkout feature',
        '    commit id: "Commit on feature"',
      ],
    ],
    ['mindmap', 'en', ['mindmap', '  root((Project))', '    Planning', '    Design', '    Development']],
    [
      'timeline',
      'en',
      [
        'timeline',
        '    title Project Milestones',
        '    section Phase 1',
        '        Kickoff',
        '    section Phase 2',
        '        Review',
        '    section Phase 3',
        '        Launch',
      ],
    ],
    [
      'c4Diagram',
      'en',
      [
        'C4Context',
        '    title System Context Diagram',
        '',
        '    Person(user, "User", "System user")',
        '    System(system, "Web Application", "Core system")',
        '    Rel(user, system, "Uses")',
      ],
    ],
    [
      'networkDiagram',
      'en',
      [
        'graph TB',
        '    subgraph Internet',
        '        Node0[Internet Node]',
        '    end',
        '    Node0 --> Node1',
        '    subgraph DMZ',
        '        Node1[DMZ Node]',
        '    end',
        '    Node1 --> Node2',
        '    subgraph Application',
        '        Node2[Application Node]',
        '    end',
        '    Node2 --> Node3',
        '    subgraph Database',
        '        Node3[Database Node]',
        '    end',
      ],
    ],
  ])('%s (%s)', (nameKey, language, expected) => {
    expect(body(nameKey, {}, language)).toEqual(expected);
  });

  it('covers every template', () => {
    expect(MERMAID_TEMPLATES).toHaveLength(15);
  });

  it('writes the block between mermaid fences', () => {
    const chosen = template('mindmap');
    expect(mermaidBlock(mermaidBody(chosen, defaultValues(chosen, 'en'), 'en'))).toBe(
      '```mermaid\nmindmap\n  root((Project))\n    Planning\n    Design\n    Development\n```',
    );
  });
});

describe('Mermaid templates from changed values', () => {
  it('takes the chosen direction and the pairs both lists give', () => {
    expect(body('flowchart', { direction: 'LR' })[0]).toBe('graph LR');
    expect(body('sequenceDiagram', { participants: ['U', 'S', 'D'], messages: ['1', '2', '3', '4', '5'] })).toEqual([
      'sequenceDiagram',
      '    participant A as U',
      '    participant B as S',
      '    participant C as D',
      '    A->>B: 1',
      '    B->>C: 2',
    ]);
    expect(body('pieChart', { items: ['a', 'b', 'c'], values: ['1', '2'] })).toHaveLength(3);
  });

  it('uses only the counted series, and their largest value for the axis', () => {
    const lines = body('lineChart', { lineCount: '3', line4Values: ['900'], line3Values: ['1', '2', '500'] });
    expect(lines.filter((line) => line.startsWith('    line'))).toEqual([
      '    line [100, 150, 120, 180]',
      '    line [80, 120, 160, 140]',
      '    line [1, 2, 500]',
    ]);
    expect(lines).toContain('    y-axis "Sales" 0 --> 600');
  });

  it('reads a value that is not a number as 0, and a single text split at its commas', () => {
    expect(body('lineChart', { lineCount: '1', line1Values: ['1', 'NaN', 'Infinity', 'x'] })).toContain(
      '    line [1, 0, 0, 0]',
    );
  });

  it('names nodes past the alphabet so that they stay valid and distinct', () => {
    expect([0, 25, 26, 27].map(nodeName)).toEqual(['A', 'Z', 'N26', 'N27']);
  });
});

describe('Mermaid templates refuse data they cannot draw', () => {
  it.each<[string, string, () => FormValues, string]>([
    [
      'x labels without a comma',
      'lineChart',
      () => ({ xLabels: 'Q1' }),
      'X-axis labels need at least two values separated by commas',
    ],
    ['an empty series', 'lineChart', () => ({ line2Values: '' }), 'Line 2 has no values'],
    ['a series of blanks', 'barChart', () => ({ bar1Values: ' , ' }), 'Series 1 has no values'],
    ['no class', 'classDiagram', () => ({ classes: [] }), 'Enter at least 1 class'],
    ['a task without duration', 'ganttChart', () => ({ durations: ['1d'] }), 'Every task needs a duration'],
    ['a pie value NaN', 'pieChart', () => ({ values: ['1', 'NaN', '3'] }), '"NaN" is not a number'],
    [
      '100,000 branches',
      'mindmap',
      () => ({ branches: Array.from({ length: 100000 }, (_, index) => `b${index}`) }),
      'Too many values (100000)',
    ],
    [
      'a series past the limit',
      'lineChart',
      () => ({ line1Values: Array.from({ length: MAX_DIAGRAM_ENTRIES + 1 }, () => '1') }),
      'at most 1000',
    ],
  ])('%s', (_case, nameKey, changes, message) => {
    expect(() => body(nameKey, changes())).toThrow(message);
  });

  it('says so in Chinese in the Chinese interface', () => {
    expect(() => body('lineChart', { xLabels: 'Q1' }, 'zh')).toThrow('X 轴标签至少需要两个，用逗号分隔');
  });
});

describe('Mermaid templates keep hostile values inside the diagram', () => {
  it('quotes a label holding markup or syntax, so it neither closes its node nor carries a tag', () => {
    const lines = body('flowchart', { steps: ['</script><img src=x onerror=alert(1)>', 'B]-->C', 'End'] });
    expect(lines[1]).toBe('    A["#lt;/script#gt;#lt;img src=x onerror=alert(1)#gt;"] --> B["B]--#gt;C"]');
    expect(lines.join('\n').replace(/-->/g, '')).not.toMatch(/[<>]/);
  });

  it('makes the fence longer than any backtick run of a value', () => {
    const chosen = template('mindmap');
    const block = mermaidBlock(mermaidBody(chosen, { center: 'x', branches: ['```', '````'] }, 'en'));
    expect(block.startsWith('`````mermaid\n')).toBe(true);
    expect(block.endsWith('\n`````')).toBe(true);
  });

  it('keeps a value with a line break on its own line', () => {
    expect(body('mindmap', { center: 'a\n```\nb', branches: ['x'] })[1]).toBe('  root((a ``` b))');
  });
});
