// The renderers the editor loads later, each guarded as its global is published (the
// sanitizer's README lists what each guard does). Installed before the editor loads any.

import { guardEcharts } from './echarts';
import { guardFlowchart } from './flowchart';
import { guardGlobal, type Wrapper } from './globals';
import { guardGraphviz } from './graphviz';
import { guardKatex } from './katex';
import { guardMarkdownEngine } from './markdownEngine';
import { guardMarkmap } from './markmap';
import { guardMermaid } from './mermaid';

/** Each renderer's global and its guard. */
const GUARDS: [globalName: string, guard: Wrapper][] = [
  ['Lute', guardMarkdownEngine],
  ['katex', guardKatex],
  ['mermaid', guardMermaid],
  ['echarts', guardEcharts],
  ['markmap', guardMarkmap],
  ['flowchart', guardFlowchart],
  ['Viz', guardGraphviz],
];

/** Installs the guards; call before the editor loads any renderer. */
export function installRendererGuards(): void {
  for (const [name, guard] of GUARDS) guardGlobal(name, guard);
}
