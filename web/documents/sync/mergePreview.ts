// The smart merge preview: this device's, the service's and the merged text side by side, with
// conflicting lines highlighted. Each conflicting line is settled here (this device's line, the
// service's, or both in that order) and the merged pane shows the result as it will be stored,
// so conflict markers never reach the document. Answers the choices when it closes.

import type { DictionaryKey } from '../../shell/i18n';
import { openDialog } from '../../shell/dialogs/dialog';
import { el } from '../../shell/dom';
import { text } from '../../shell/i18n/lookup';
import { settleMerge, type LineChoice, type MergeLineConflict } from './choices';
import { lineHighlights, relativeScrollTop, type PaneKind } from './mergeHighlight';

export interface MergeProposal {
  filename: string;
  local: string;
  server: string;
  /** The engine's merged text, conflict blocks included, and its conflicts. */
  mergedText: string;
  conflicts: MergeLineConflict[];
}

function lines(content: string, pane: PaneKind, conflicts: readonly MergeLineConflict[]): HTMLElement[] {
  const classes = lineHighlights(content, pane, conflicts);
  return content
    .split('\n')
    .map((line, index) =>
      el('div', { className: `merge-preview-line ${classes[index]}`.trim(), text: line || '\u00a0' }),
    );
}

function codePane(
  id: string,
  label: string,
  content: string,
  pane: PaneKind,
  conflicts: readonly MergeLineConflict[],
): { pane: HTMLElement; code: HTMLElement } {
  const code = el(
    'div',
    { id, className: 'merge-preview-code merge-preview-code-scroll', attrs: { 'aria-readonly': 'true' } },
    lines(content, pane, conflicts),
  );
  return {
    pane: el('div', { className: 'merge-preview-pane' }, [
      el('div', { className: 'merge-preview-pane-title', text: label }),
      code,
    ]),
    code,
  };
}

const CHOICE_LABELS: Record<LineChoice, [DictionaryKey, string]> = {
  local: ['mergeChooseLocal', '本地'],
  remote: ['mergeChooseRemote', '服务器'],
  both: ['mergeChooseBoth', '两者都保留'],
};

function conflictItem(
  conflict: MergeLineConflict,
  index: number,
  choice: LineChoice,
  choose: (choice: LineChoice) => void,
  scroll: () => void,
): HTMLElement {
  const buttons = (Object.keys(CHOICE_LABELS) as LineChoice[]).map((value) => {
    const [key, fallback] = CHOICE_LABELS[value];
    return el('button', {
      className: `merge-preview-choice${value === choice ? ' is-chosen' : ''}`,
      text: text(key, fallback),
      attrs: { type: 'button', 'data-choice': value, 'aria-pressed': value === choice ? 'true' : 'false' },
      on: {
        click: (event) => {
          event.stopPropagation();
          for (const button of buttons) {
            const chosen = button.dataset.choice === value;
            button.classList.toggle('is-chosen', chosen);
            button.setAttribute('aria-pressed', chosen ? 'true' : 'false');
          }
          choose(value);
        },
      },
    });
  });
  const item = el(
    'div',
    { className: 'merge-preview-conflict-item', attrs: { 'data-conflict-index': index, 'data-line': conflict.line } },
    [
      el('div', { text: text('mergeConflictLine', '第 {line} 行').replace('{line}', String(conflict.line)) }),
      el('div', { text: `L: ${conflict.local} | R: ${conflict.remote}` }),
      el('div', { className: 'merge-preview-choices' }, buttons),
    ],
  );
  item.addEventListener('click', () => {
    item.parentElement?.querySelectorAll('.is-active').forEach((active) => active.classList.remove('is-active'));
    item.classList.add('is-active');
    scroll();
  });
  return item;
}

/** Shows the preview; answers the line choices (starting from `choices`) once it is closed. */
export function showMergePreview(proposal: MergeProposal, choices: readonly LineChoice[]): Promise<LineChoice[]> {
  const chosen = proposal.conflicts.map((_, index) => choices[index] ?? 'both');
  const { conflicts } = proposal;
  const local = codePane('mergePreviewLocalCode', text('localVersion', '本地版本'), proposal.local, 'local', conflicts);
  const server = codePane(
    'mergePreviewServerCode',
    text('serverVersion', '服务器版本'),
    proposal.server,
    'server',
    conflicts,
  );
  const merged = codePane(
    'mergePreviewMergedCode',
    text('mergedResult', '合并结果'),
    settleMerge(proposal.mergedText, conflicts, chosen),
    'merged',
    conflicts,
  );
  const refreshMerged = () =>
    merged.code.replaceChildren(...lines(settleMerge(proposal.mergedText, conflicts, chosen), 'merged', conflicts));
  const codes = [local.code, server.code, merged.code];
  const scrollTo = (line: number) => {
    for (const code of codes)
      code.scrollTo({
        top: relativeScrollTop(line, code.childElementCount, code.scrollHeight, code.clientHeight),
        behavior: 'smooth',
      });
  };
  const list =
    conflicts.length > 0
      ? el(
          'div',
          { className: 'merge-preview-conflicts' },
          conflicts.map((conflict, index) =>
            conflictItem(
              conflict,
              index,
              chosen[index]!,
              (choice) => {
                chosen[index] = choice;
                refreshMerged();
              },
              () => scrollTo(conflict.line),
            ),
          ),
        )
      : null;
  const closeButton = el('button', {
    id: 'closeMergePreviewBtn',
    className: 'modal-close',
    attrs: { type: 'button' },
    text: '×',
  });
  const layer = el('div', { className: 'modal-overlay show merge-preview-overlay' }, [
    el('div', { className: 'merge-preview-panel' }, [
      el('div', { className: 'modal-header' }, [
        el('h3', { text: `${text('smartMergePreview', '智能合并预览')} - ${proposal.filename}` }),
        closeButton,
      ]),
      el('div', {
        className: 'merge-preview-count',
        text: `${text('mergeConflictCount', '冲突数：')}${conflicts.length}`,
      }),
      list,
      el('div', { className: 'merge-preview-panes' }, [local.pane, server.pane, merged.pane]),
    ]),
  ]);
  const dialog = openDialog<void>(layer, { dismissValue: undefined, closeButtons: [closeButton] });
  return dialog.result.then(() => chosen);
}
