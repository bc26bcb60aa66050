// The one comparison view of the page: two texts side by side, changed lines marked, unchanged
// runs folded behind a row that expands in place. Sync's conflicts, version previews and file
// comparison all draw their rows here; every text is set as text.

import { textEngine } from '../../engine/gateway';
import { openDialog, type Dialog } from '../../shell/dialogs/dialog';
import { errorMessage } from '../../shell/errors';
import { byId, el } from '../../shell/dom';
import { text } from '../../shell/i18n/lookup';
import { showMessage } from '../../shell/messages/notices';
import { comparisonRows, type LinePair } from './comparisonRows';

function numberCell(value: number | string): HTMLElement {
  return el('td', { className: 'diff-line-num', text: String(value) });
}

function contentCell(value: string | null): HTMLElement {
  if (value === null) return el('td', { className: 'diff-line-content diff-empty' });
  return el('td', { className: 'diff-line-content' }, [el('pre', { text: value })]);
}

function sameRow(pair: LinePair, expandedFrom?: number): HTMLElement {
  return el(
    'tr',
    {
      className: `diff-line diff-same${expandedFrom ? ' diff-same-unfolded' : ''}`,
      attrs: { 'data-expanded-from': expandedFrom ? `diff-collapse-${expandedFrom}` : null },
    },
    [numberCell(pair.leftLineNo), contentCell(pair.left), numberCell(pair.rightLineNo), contentCell(pair.right)],
  );
}

function foldedRow(id: number, pairs: LinePair[]): HTMLElement {
  const label = text('diffFolded', '[已折叠 {count} 行相同内容，点击展开]').replace('{count}', String(pairs.length));
  const row = el(
    'tr',
    { className: 'diff-line diff-collapsed', attrs: { 'data-collapse-id': `diff-collapse-${id}` } },
    [el('td', { text: label, attrs: { colspan: 4 } })],
  );
  let expanded: HTMLElement[] = [];
  row.addEventListener('click', () => {
    if (row.classList.toggle('is-expanded')) {
      expanded = pairs.map((pair) => sameRow(pair, id));
      row.after(...expanded);
    } else {
      for (const line of expanded) line.remove();
      expanded = [];
    }
  });
  return row;
}

/** The table of rows comparing `before` (left) with `after` (right); throws when the engine cannot diff. */
export function comparisonTable(before: string, after: string): HTMLElement {
  const rows = comparisonRows(textEngine.diff(before, after));
  return el(
    'table',
    { className: 'diff-table' },
    rows.map((row) => {
      switch (row.kind) {
        case 'same':
          return sameRow(row.pair);
        case 'removed':
          return el('tr', { className: 'diff-line diff-removed' }, [
            numberCell(row.leftLineNo),
            contentCell(row.text),
            numberCell('-'),
            contentCell(null),
          ]);
        case 'added':
          return el('tr', { className: 'diff-line diff-added' }, [
            numberCell('-'),
            contentCell(null),
            numberCell(row.rightLineNo),
            contentCell(row.text),
          ]);
        case 'folded':
          return foldedRow(row.id, row.pairs);
        case 'noDifferences':
          return el('tr', { className: 'diff-line diff-collapsed' }, [
            el('td', { text: text('diffNoDifferences', '无差异内容'), attrs: { colspan: 4 } }),
          ]);
      }
    }),
  );
}

export interface ComparisonOptions {
  /** What is compared: a path, or two names joined by " ↔ ". */
  subject: string;
  before: string;
  after: string;
  leftLabel: string;
  rightLabel: string;
  leftTime: string;
  rightTime: string;
  /** Says what each side is: which is older depends on the caller, never on the side. */
  hint: string;
}

function versionHeader(label: string, time: string, timeId: string): HTMLElement {
  return el('div', { className: 'diff-version-header' }, [
    el('span', { className: 'diff-version-label', text: label }),
    el('span', { id: timeId, className: 'diff-version-time', text: time }),
  ]);
}

/**
 * Opens the comparison view (the page's `diffModalOverlay`). A diff the engine cannot give
 * leaves the view closed and tells the user.
 */
export function showComparison(options: ComparisonOptions): Dialog<void> | null {
  const overlay = byId('diffModalOverlay');
  if (!overlay) return null;
  let table: HTMLElement;
  try {
    table = comparisonTable(options.before, options.after);
  } catch (error) {
    showMessage(errorMessage(error), 'error');
    return null;
  }
  const closeTop = el('button', {
    id: 'closeDiffBtn',
    className: 'modal-close',
    text: '×',
    attrs: { type: 'button', title: text('close', '关闭') },
  });
  const closeBottom = el('button', {
    id: 'closeDiffModalBtn',
    className: 'btn btn-secondary',
    text: text('close', '关闭'),
    attrs: { type: 'button' },
  });
  overlay.replaceChildren(
    el('div', { className: 'modal diff-modal' }, [
      el('div', { className: 'modal-header' }, [
        el('h3', { text: text('diffTitle', '文件差异对比') }),
        el('span', { id: 'diffFileName', className: 'diff-file-name', text: options.subject }),
        closeTop,
      ]),
      el('div', {
        className: 'diff-info',
        text: options.hint,
      }),
      el('div', { className: 'diff-headers' }, [
        versionHeader(options.leftLabel, options.leftTime, 'diffLocalTime'),
        versionHeader(options.rightLabel, options.rightTime, 'diffServerTime'),
      ]),
      el('div', { id: 'diffContent', className: 'diff-content' }, [table]),
      el('div', { className: 'modal-actions' }, [closeBottom]),
    ]),
  );
  return openDialog<void>(overlay, { dismissValue: undefined, closeButtons: [closeTop, closeBottom] });
}

export function formatTime(time: number): string {
  return new Date(time).toLocaleString(window.i18n?.getLanguage?.() === 'en' ? 'en-US' : 'zh-CN');
}

/**
 * A conflict's two texts: this device's on the left, the service's on the right. Either may be the
 * newer one, so the sides are named by where the text is, each with its time.
 */
export function showDiffModal(conflict: {
  filename: string;
  localContent: string;
  serverContent: string;
  localModified: number;
  serverModified: number;
}): void {
  showComparison({
    subject: conflict.filename,
    before: conflict.localContent,
    after: conflict.serverContent,
    leftLabel: text('diffThisDevice', '本设备'),
    rightLabel: text('diffTheService', '服务器'),
    leftTime: formatTime(conflict.localModified),
    rightTime: formatTime(conflict.serverModified),
    hint: text('diffInfo', '左侧为本设备上的文本，右侧为服务器上的文本；相同的连续行已折叠。'),
  });
}
