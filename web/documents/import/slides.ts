// The text of a presentation: one heading per slide and one bullet per text run, in slide order.

import { textsOfElements } from './xmlScan';

const SLIDE_PATH = /^ppt\/slides\/slide(\d+)\.xml$/i;

export interface SlideLabels {
  heading(number: number): string;
  empty: string;
}

/** The archive paths that are slides, ordered by their number (slide10 after slide9). */
export function slidePaths(paths: readonly string[]): string[] {
  return paths
    .map((path) => ({ path, match: SLIDE_PATH.exec(path) }))
    .filter((item): item is { path: string; match: RegExpExecArray } => item.match !== null)
    .sort((a, b) => Number(a.match[1]) - Number(b.match[1]))
    .map((item) => item.path);
}

/** Every text run of one slide's XML, white space collapsed, empty runs dropped. */
export function slideRuns(xml: string): string[] {
  return textsOfElements(xml, 'a:t')
    .map((run) => run.replace(/\s+/g, ' ').trim())
    .filter((run) => run !== '');
}

export function presentationMarkdown(
  title: string,
  slides: readonly (readonly string[])[],
  labels: SlideLabels,
): string {
  const lines = [`# ${title}`];
  slides.forEach((runs, index) => {
    lines.push('', `## ${labels.heading(index + 1)}`);
    if (runs.length === 0) lines.push(`- ${labels.empty}`);
    else for (const run of runs) lines.push(`- ${run}`);
  });
  return lines.join('\n');
}
