import { describe, expect, it } from 'vitest';
import { imageMarkdown } from './chartImage';
import { searchTemplates } from './search';

const entries = [
  {
    shownName: 'Flowchart',
    description: 'Steps and decisions of a process',
    keywords: ['flowchart', '流程图', 'flow'],
  },
  { shownName: 'Pie Chart', description: 'Shares of a whole', keywords: ['pie', '饼图', '比例'] },
  { shownName: '甘特图', description: '展示项目任务与时间安排', keywords: ['gantt', '甘特图', 'project'] },
];

describe('template search', () => {
  it.each<[string, string[]]>([
    ['', ['Flowchart', 'Pie Chart', '甘特图']],
    ['  PIE ', ['Pie Chart']],
    ['流程', ['Flowchart']],
    ['whole', ['Pie Chart']],
    ['project', ['甘特图']],
    ['nothing like it', []],
  ])('%j finds %j', (query, names) => {
    expect(searchTemplates(entries, query).map((entry) => entry.shownName)).toEqual(names);
  });
});

describe('chart images in Markdown', () => {
  it('keep a title from ending the image text or starting a link', () => {
    expect(imageMarkdown('a](javascript:alert(1)) [b\\\nc', 'data:image/png;base64,AA')).toBe(
      '![a)(javascript:alert(1)) (b c](data:image/png;base64,AA)',
    );
  });
});
