// ECharts draws the chart blocks and the editor's mind maps. Every option handed to a chart
// passes `safeChartOption` first (links, HTML-rendered texts, tooltip styles), whoever calls it.

import { safeChartOption } from '../chartOptions';
import { sanitizeHtml } from '../sanitizer';
import { operation } from './globals';

/** Charts whose `setOption` is already wrapped: `init` answers the same chart for the same element. */
const guarded = new WeakSet<object>();

export function guardEcharts(echarts: Record<string, unknown>): boolean {
  const init = operation(echarts, 'init');
  if (!init) return false;
  echarts.init = (...args: unknown[]) => {
    const chart = init.apply(echarts, args) as Record<string, unknown>;
    const setOption = operation(chart, 'setOption');
    if (setOption && !guarded.has(chart)) {
      guarded.add(chart);
      chart.setOption = (option: unknown, ...rest: unknown[]) =>
        setOption.call(chart, safeChartOption(option, sanitizeHtml), ...rest);
    }
    return chart;
  };
  return true;
}
