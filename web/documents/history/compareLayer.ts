// The side-by-side comparison layer shared by the version preview and the file comparison.

import type { DiffRow } from '../../engine/gateway';
import { el } from '../../shell/dom';
import { renderComparisonRows } from './diffView';
import { openLayer, type Layer } from './layers';
import { say } from './texts';

export interface ComparisonOptions {
  id: string;
  title: string;
  subtitle: string;
  leftTitle: string;
  rightTitle: string;
  rows: readonly DiffRow[];
  /** Ids of the close button and the rows area, for callers and tests that address them. */
  closeButtonId?: string;
  contentId?: string;
}

/** Opens the layer (80 % black, above the confirmation layers); it closes on ×, the layer or Escape. */
export function showComparison(options: ComparisonOptions): Layer {
  const closeButton = el('button', {
    id: options.closeButtonId,
    className: 'history-layer-close',
    text: '×',
    attrs: { type: 'button', title: say('close'), 'aria-label': say('close') },
  });
  const content = el('div', { id: options.contentId, className: 'history-diff-content' }, [renderComparisonRows(options.rows)]);
  const box = el('div', { className: 'history-compare-box' }, [
    el('div', { className: 'history-compare-header' }, [
      el('div', {}, [el('h3', { text: options.title }), el('div', { className: 'history-compare-subtitle', text: options.subtitle })]),
      closeButton,
    ]),
    el('div', { className: 'history-compare-hint', text: say('diffHint') }),
    el('div', { className: 'history-diff-row history-diff-titles' }, [
      el('div', { className: 'history-diff-cell', text: options.leftTitle }),
      el('div', { className: 'history-diff-cell', text: options.rightTitle }),
    ]),
    content,
  ]);
  const layer = openLayer({ id: options.id, shade: 0.8, zIndex: 10002, box });
  closeButton.addEventListener('click', layer.close);
  return layer;
}
