// A chart drawn once, off the screen and without animation, and taken as a PNG data address: the
// form of a chart that any Markdown reader shows, whatever renders the document later.

import type { ChartLibrary } from '../../shell/charts/echartsLoader';

export const IMAGE_PIXEL_RATIO = 2;

/** The option drawn at `width` × `height` CSS pixels as a PNG data address on white. */
export function chartImage(
  echarts: ChartLibrary,
  option: Record<string, unknown>,
  width: number,
  height: number,
): string {
  const stage = document.createElement('div');
  stage.style.cssText = `position: fixed; left: -10000px; top: 0; width: ${width}px; height: ${height}px;`;
  document.body.append(stage);
  const chart = echarts.init(stage);
  try {
    chart.setOption({ ...option, animation: false }, true);
    return chart.getDataURL({ type: 'png', pixelRatio: IMAGE_PIXEL_RATIO, backgroundColor: '#fff' });
  } finally {
    chart.dispose();
    stage.remove();
  }
}

/**
 * A title as the text of a Markdown image, on one line: brackets become parentheses and
 * backslashes go, since the editor's rich mode does not keep escapes inside an image's text.
 */
export function imageAltText(title: string): string {
  return title
    .replace(/[\r\n]+/g, ' ')
    .replace(/\\/g, '')
    .replace(/\[/g, '(')
    .replace(/\]/g, ')');
}

export function imageMarkdown(title: string, dataUrl: string): string {
  return `![${imageAltText(title)}](${dataUrl})`;
}
