// The smart merge preview: local, server and merged texts side by side, conflicting lines
// highlighted, and a list of conflicts that scrolls every pane to the same relative line.

import { el } from '../../shell/dom';
import { text } from '../../shell/i18n/lookup';
import type { ContentConflict } from './conflicts';
import { mergeTexts } from './conflictDialog';
import { lineHighlights, relativeScrollTop, type MergeConflictLine, type PaneKind } from './mergeHighlight';
import { bindOverlayClose } from './overlayClose';

function codePane(id: string, label: string, content: string, pane: PaneKind, conflicts: MergeConflictLine[]): HTMLElement {
  const classes = lineHighlights(content, pane, conflicts);
  const code = el(
    'div',
    { id, className: 'merge-preview-code merge-preview-code-scroll', attrs: { 'aria-readonly': 'true' } },
    content.split('\n').map((line, index) => el('div', { className: `merge-preview-line ${classes[index]}`.trim(), text: line || '\u00a0' })),
  );
  return el('div', { className: 'merge-preview-pane' }, [el('div', { className: 'merge-preview-pane-title', text: label }), code]);
}

function conflictList(conflicts: MergeConflictLine[], panes: HTMLElement[]): HTMLElement {
  const items = conflicts.map((conflict, index) => {
    const line = Number(conflict.line) || 1;
    const item = el('div', { className: 'merge-preview-conflict-item', attrs: { 'data-conflict-index': index, 'data-line': line } }, [
      el('div', { text: text('mergeConflictLine', '第 {line} 行').replace('{line}', String(line)) }),
      el('div', { text: `L: ${String(conflict.local ?? '')} | R: ${String(conflict.remote ?? '')}` }),
    ]);
    item.addEventListener('click', () => {
      item.parentElement?.querySelectorAll('.is-active').forEach((active) => active.classList.remove('is-active'));
      item.classList.add('is-active');
      for (const pane of panes) {
        const top = relativeScrollTop(line, pane.childElementCount, pane.scrollHeight, pane.clientHeight);
        pane.scrollTo({ top, behavior: 'smooth' });
      }
    });
    return item;
  });
  return el('div', { className: 'merge-preview-conflicts' }, items);
}

export function showMergePreview(conflict: ContentConflict): void {
  const entry = window.files.find((item) => item.name === conflict.filename);
  const base = entry ? (window.lastSyncedContent[entry.id] ?? '') : '';
  let merged;
  try {
    merged = mergeTexts(base, conflict.localContent, conflict.serverContent);
  } catch (error) {
    window.showMessage?.(`${text('mergePreviewFailed', '合并预览失败：')}${error instanceof Error ? error.message : String(error)}`, 'error');
    return;
  }
  const conflicts = Array.isArray(merged.data.conflicts) ? (merged.data.conflicts as MergeConflictLine[]) : [];
  const panes = [
    codePane('mergePreviewLocalCode', text('localVersion', '本地版本'), conflict.localContent, 'local', conflicts),
    codePane('mergePreviewServerCode', text('serverVersion', '服务器版本'), conflict.serverContent, 'server', conflicts),
    codePane('mergePreviewMergedCode', text('mergedResult', '合并结果'), merged.mergedText, 'merged', conflicts),
  ];
  const closeButton = el('button', { id: 'closeMergePreviewBtn', className: 'modal-close', attrs: { type: 'button' }, text: '×' });
  const layer = el('div', { className: 'modal-overlay show merge-preview-overlay' }, [
    el('div', { className: 'merge-preview-panel' }, [
      el('div', { className: 'modal-header' }, [el('h3', { text: `${text('smartMergePreview', '智能合并预览')} - ${conflict.filename}` }), closeButton]),
      el('div', { className: 'merge-preview-count', text: `${text('mergeConflictCount', '冲突数：')}${Number(merged.data.conflictCount ?? 0) || 0}` }),
      conflicts.length > 0 ? conflictList(conflicts, panes.map((pane) => pane.lastElementChild as HTMLElement)) : null,
      el('div', { className: 'merge-preview-panes' }, panes),
    ]),
  ]);
  const unbind = bindOverlayClose(layer, [closeButton], () => {
    unbind();
    layer.remove();
  });
  document.body.append(layer);
}
