// The conflict dialog: one row per conflict with the version to keep. It answers the user's
// choices; the caller carries them out. Closing it without choosing keeps the service's text for
// content conflicts and offers back every copy this device changed (the set-aside texts are
// kept as versions by the caller), so no words are lost either way.

import { textEngine } from '../../engine/gateway';
import { openDialog } from '../../shell/dialogs/dialog';
import { byId, el } from '../../shell/dom';
import { text } from '../../shell/i18n/lookup';
import { showMessage } from '../../shell/messages';
import { formatTime, showDiffModal } from '../compare/comparisonView';
import {
  closingResolution,
  defaultResolution,
  settleMerge,
  type LineChoice,
  type MergeLineConflict,
  type Resolution,
  type ResolvedConflict,
} from './choices';
import type { ContentConflict, SyncConflict } from './decisions';
import { showMergePreview, type MergeProposal } from './mergePreview';

/** The engine's three-way merge of a conflict; throws with the reason when it cannot run. */
export function mergeProposal(conflict: ContentConflict): MergeProposal {
  const answer = textEngine.merge3(conflict.base, conflict.localContent, conflict.serverContent, 'manual') as {
    code?: number;
    message?: string;
    data?: { mergedText?: unknown; conflicts?: unknown };
  };
  if (answer?.code !== 200 || !answer.data) throw new Error(answer?.message || 'smart merge unavailable');
  const conflicts = Array.isArray(answer.data.conflicts)
    ? (answer.data.conflicts as { line?: unknown; local?: unknown; remote?: unknown }[]).map((item) => ({
        line: Number(item.line),
        local: String(item.local ?? ''),
        remote: String(item.remote ?? ''),
      }))
    : [];
  return {
    filename: conflict.filename,
    local: conflict.localContent,
    server: conflict.serverContent,
    mergedText: String(answer.data.mergedText ?? ''),
    conflicts,
  };
}

function mergedText(proposal: MergeProposal, choices: readonly LineChoice[]): string {
  return settleMerge(proposal.mergedText, proposal.conflicts as MergeLineConflict[], choices);
}

function radio(index: number, value: Resolution, label: string, checked: boolean): HTMLElement {
  return el('label', { className: 'conflict-radio' }, [
    el('input', { attrs: { type: 'radio', name: `conflict-${index}`, value, checked } }),
    ` ${label}`,
  ]);
}

interface RowState {
  choices: LineChoice[];
}

function conflictRow(
  conflict: SyncConflict,
  index: number,
  openName: string | undefined,
  state: RowState,
): HTMLElement {
  const isOpen = conflict.filename === openName;
  const prefix = isOpen ? '📝 ' : conflict.type === 'delete' ? '⚠️ ' : '';
  const title = el('strong', {
    text: `${prefix}${conflict.filename}`,
    style: !isOpen && conflict.type === 'delete' ? 'color:#d32f2f' : '',
  });
  const main = el('div', { className: `conflict-main${isOpen ? ' is-current-file' : ''}` }, [
    title,
    isOpen ? el('span', { className: 'current-file-tag', text: text('currentlyEditing', '当前正在编辑') }) : null,
  ]);
  const chosen = defaultResolution(conflict, openName);
  const localTime = el('div', {
    className: 'conflict-time',
    text: `${text('localModifiedTime', '本地修改时间: ')}${formatTime(conflict.localModified)}`,
  });
  if (conflict.type === 'delete') {
    return el('div', { className: 'conflict-option' }, [
      main,
      el('div', {
        className: 'conflict-deleted',
        text: text('fileDeletedOnServer', '该文件在服务器上已经删除'),
        style: 'color:#d32f2f',
      }),
      localTime,
      el('div', { className: 'conflict-choices' }, [
        radio(index, 'upload', text('reuploadToServer', '重新上传到服务器'), chosen === 'upload'),
        radio(index, 'delete', text('deleteLocalFile', '删除本地文件'), chosen === 'delete'),
      ]),
    ]);
  }
  const diffButton = el('button', {
    className: 'diff-view-btn',
    attrs: { type: 'button', title: text('viewDifferences', '查看差异') },
    html: '<i class="fas fa-code-compare"></i>',
  });
  diffButton.addEventListener('click', () => showDiffModal(conflict));
  const previewButton = el('button', {
    className: 'merge-preview-btn',
    attrs: { type: 'button', title: text('smartMergePreviewTitle', '智能合并预览') },
    html: '<i class="fas fa-code-merge"></i>',
  });
  const choices = el('div', { className: 'conflict-choices' }, [
    radio(index, 'local', text('useLocalVersion', '使用本地版本'), chosen === 'local'),
    radio(index, 'server', text('useServerVersion', '使用服务器版本'), chosen === 'server'),
    radio(index, 'merge', text('useSmartMerge', '使用智能合并'), false),
    diffButton,
    previewButton,
  ]);
  previewButton.addEventListener('click', () => {
    const merge = choices.querySelector<HTMLInputElement>('input[value="merge"]');
    if (merge) merge.checked = true;
    let proposal: MergeProposal;
    try {
      proposal = mergeProposal(conflict);
    } catch (error) {
      showMessage(
        `${text('mergePreviewFailed', '合并预览失败：')}${error instanceof Error ? error.message : String(error)}`,
        'error',
      );
      return;
    }
    void showMergePreview(proposal, state.choices).then((settled) => {
      state.choices = settled;
    });
  });
  return el('div', { className: 'conflict-option' }, [
    main,
    localTime,
    el('div', {
      className: 'conflict-time',
      text: `${text('serverModifiedTime', '服务器修改时间: ')}${formatTime(conflict.serverModified)}`,
    }),
    choices,
  ]);
}

function dialogPanel(): {
  panel: HTMLElement;
  list: HTMLElement;
  cancel: HTMLElement;
  close: HTMLElement;
  resolve: HTMLElement;
} {
  const close = el('button', {
    id: 'closeConflictBtn',
    className: 'modal-close',
    attrs: { type: 'button', title: text('close', '关闭') },
    text: '×',
  });
  const cancel = el('button', {
    id: 'cancelConflictBtn',
    className: 'btn btn-secondary',
    attrs: { type: 'button' },
    text: text('cancel', '取消'),
  });
  const resolve = el('button', {
    id: 'resolveConflictsBtn',
    className: 'btn btn-primary',
    attrs: { type: 'button' },
    text: text('resolveConflicts', '确认解决冲突'),
  });
  const list = el('div', { id: 'conflictList', className: 'conflict-list' });
  const panel = el('div', { className: 'modal conflict-modal' }, [
    el('div', { className: 'modal-header' }, [el('h3', { text: text('fileConflict', '发现文件冲突') }), close]),
    el('p', { className: 'conflict-subtitle', text: text('conflictSubtitle', '以下文件在本地和服务器上存在不同版本') }),
    el('p', { className: 'conflict-hint', text: text('resolveConflictInfo', '请为每个冲突的文件选择保留哪个版本') }),
    list,
    el('div', { className: 'modal-actions' }, [cancel, resolve]),
  ]);
  return { panel, list, cancel, close, resolve };
}

/** One conflict with its resolution; a merge carries its text with every line settled. */
function resolve(conflict: SyncConflict, resolution: Resolution, state: RowState): ResolvedConflict {
  if (conflict.type === 'delete') return { ...conflict, resolution: resolution === 'upload' ? 'upload' : 'delete' };
  if (resolution === 'merge')
    return { ...conflict, resolution, mergedText: mergedText(mergeProposal(conflict), state.choices) };
  return { ...conflict, resolution: resolution === 'local' ? 'local' : 'server' };
}

/**
 * Shows the dialog and answers the resolved conflicts: the chosen ones when the user confirms,
 * the closing defaults when they close it. A merge the engine cannot make keeps the dialog open.
 */
export function showConflictModal(
  conflicts: readonly SyncConflict[],
  openName: string | undefined,
): Promise<ResolvedConflict[]> {
  const overlay = byId('conflictModalOverlay') ?? el('div', { id: 'conflictModalOverlay', className: 'modal-overlay' });
  const parts = dialogPanel();
  const states = conflicts.map((): RowState => ({ choices: [] }));
  parts.list.append(...conflicts.map((conflict, index) => conflictRow(conflict, index, openName, states[index]!)));
  overlay.replaceChildren(parts.panel);
  const dialog = openDialog<ResolvedConflict[] | null>(overlay, {
    dismissValue: null,
    closeButtons: [parts.cancel, parts.close],
  });
  parts.resolve.addEventListener('click', () => {
    try {
      dialog.close(
        conflicts.map((conflict, index) => {
          const picked = overlay.querySelector<HTMLInputElement>(`input[name="conflict-${index}"]:checked`)?.value as
            Resolution | undefined;
          return resolve(conflict, picked ?? defaultResolution(conflict, openName), states[index]!);
        }),
      );
    } catch (error) {
      console.error('应用冲突解决失败:', error);
      showMessage(
        `${text('mergePreviewFailed', '合并预览失败：')}${error instanceof Error ? error.message : String(error)}`,
        'error',
      );
    }
  });
  return dialog.result.then((chosen) => {
    if (chosen) return chosen;
    showMessage(text('usingServerVersionByDefault', '已默认使用服务器版本'), 'info');
    return conflicts.map((conflict, index) => resolve(conflict, closingResolution(conflict), states[index]!));
  });
}
