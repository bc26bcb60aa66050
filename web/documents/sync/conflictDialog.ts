// The conflict dialog: one row per conflict with the version to keep, and applying the choices
// so that the device and the service end up holding the same chosen text.

import { isDesktopProgram } from '../../bridge/shellInterface';
import type { FileEntry } from '../../globals';
import { el, byId } from '../../shell/dom';
import { text } from '../../shell/i18n/lookup';
import { normaliseStoredEntries } from '../library/entries';
import { readStoredLibrary } from '../library/store';
import { syncCurrentEditorSnapshotIntoFiles } from '../library/editorContent';
import type { ContentConflict, SyncConflict } from './conflicts';
import { showDiffModal } from './diffModal';
import { markPendingServerSync } from './documentState';
import { adoptMergedLibrary } from './loadFromServer';
import { renderAndOpen } from './openAfterLoad';
import { showMergePreview } from './mergePreview';
import { bindOverlayClose, formatTime } from './overlayClose';
import type { ServerEntry } from './serverRecords';
import { syncFileToServer } from './syncFile';

export type Resolution = 'upload' | 'delete' | 'local' | 'server' | 'merge';
export type ResolvedConflict = SyncConflict & { resolution?: Resolution };

/** The three-way merge of the engine, or an error naming why it could not run. */
export function mergeTexts(base: string, local: string, server: string): { mergedText: string; data: Record<string, unknown> } {
  const answer = window.wasmTextEngineGateway?.merge3?.(base, local, server, 'manual') as { code?: number; message?: string; data?: Record<string, unknown> } | undefined;
  if (!answer || answer.code !== 200 || !answer.data) throw new Error(answer?.message || 'smart merge unavailable');
  return { mergedText: String(answer.data.mergedText ?? ''), data: answer.data };
}

function radio(index: number, value: Resolution, label: string, checked: boolean): HTMLElement {
  return el('label', { className: 'conflict-radio' }, [el('input', { attrs: { type: 'radio', name: `conflict-${index}`, value, checked } }), ` ${label}`]);
}

function conflictRow(conflict: SyncConflict, index: number, openName: string | undefined): HTMLElement {
  const isOpen = conflict.filename === openName;
  const prefix = isOpen ? '📝 ' : conflict.type === 'delete' ? '⚠️ ' : '';
  const title = el('strong', { text: `${prefix}${conflict.filename}`, style: !isOpen && conflict.type === 'delete' ? 'color:#d32f2f' : '' });
  const main = el('div', { className: `conflict-main${isOpen ? ' is-current-file' : ''}` }, [
    title,
    isOpen ? el('span', { className: 'current-file-tag', text: text('currentlyEditing', '当前正在编辑') }) : null,
  ]);
  const localTime = el('div', { className: 'conflict-time', text: `${text('localModifiedTime', '本地修改时间: ')}${formatTime(conflict.localModified)}` });
  if (conflict.type === 'delete') {
    return el('div', { className: 'conflict-option' }, [
      main,
      el('div', { className: 'conflict-deleted', text: text('fileDeletedOnServer', '该文件在服务器上已经删除'), style: 'color:#d32f2f' }),
      localTime,
      el('div', { className: 'conflict-choices' }, [
        radio(index, 'upload', text('reuploadToServer', '重新上传到服务器'), false),
        radio(index, 'delete', text('deleteLocalFile', '删除本地文件'), true),
      ]),
    ]);
  }
  const diffButton = el('button', { className: 'diff-view-btn', attrs: { type: 'button', title: text('viewDifferences', '查看差异') }, html: '<i class="fas fa-code-compare"></i>' });
  diffButton.addEventListener('click', () => void showDiffModal(conflict));
  const previewButton = el('button', { className: 'merge-preview-btn', attrs: { type: 'button', title: text('smartMergePreviewTitle', '智能合并预览') }, html: '<i class="fas fa-code-merge"></i>' });
  const choices = el('div', { className: 'conflict-choices' }, [
    radio(index, 'local', text('useLocalVersion', '使用本地版本'), isOpen),
    radio(index, 'server', text('useServerVersion', '使用服务器版本'), !isOpen),
    radio(index, 'merge', text('useSmartMerge', '使用智能合并'), false),
    diffButton,
    previewButton,
  ]);
  previewButton.addEventListener('click', () => {
    const merge = choices.querySelector<HTMLInputElement>('input[value="merge"]');
    if (merge) merge.checked = true;
    showMergePreview(conflict);
  });
  return el('div', { className: 'conflict-option' }, [
    main,
    localTime,
    el('div', { className: 'conflict-time', text: `${text('serverModifiedTime', '服务器修改时间: ')}${formatTime(conflict.serverModified)}` }),
    choices,
  ]);
}

function dialogPanel(): HTMLElement {
  return el('div', { className: 'modal conflict-modal' }, [
    el('div', { className: 'modal-header' }, [
      el('h3', { text: text('fileConflict', '发现文件冲突') }),
      el('button', { id: 'closeConflictBtn', className: 'modal-close', attrs: { type: 'button', title: text('close', '关闭') }, html: '&times;' }),
    ]),
    el('p', { className: 'conflict-subtitle', text: text('conflictSubtitle', '以下文件在本地和服务器上存在不同版本') }),
    el('p', { className: 'conflict-hint', text: text('resolveConflictInfo', '请为每个冲突的文件选择保留哪个版本') }),
    el('div', { id: 'conflictList', className: 'conflict-list' }),
    el('div', { className: 'modal-actions' }, [
      el('button', { id: 'cancelConflictBtn', className: 'btn btn-secondary', attrs: { type: 'button' }, text: text('cancel', '取消') }),
      el('button', { id: 'resolveConflictsBtn', className: 'btn btn-primary', attrs: { type: 'button' }, text: text('resolveConflicts', '确认解决冲突') }),
    ]),
  ]);
}

function chosen(index: number): Resolution | undefined {
  return document.querySelector<HTMLInputElement>(`input[name="conflict-${index}"]:checked`)?.value as Resolution | undefined;
}

/** Shows the dialog; applying or closing it continues the load that raised it. */
export function showConflictModal(conflicts: SyncConflict[], server: ServerEntry[], name: string | undefined): void {
  const overlay = byId('conflictModalOverlay');
  if (!overlay) return;
  overlay.replaceChildren(dialogPanel());
  byId('conflictList')?.replaceChildren(...conflicts.map((conflict, index) => conflictRow(conflict, index, name)));
  let unbind = () => {};
  const hide = () => {
    unbind();
    overlay.classList.remove('show');
  };
  const apply = async (resolved: ResolvedConflict[], message?: string) => {
    try {
      await applyConflictResolutions(resolved, server, name);
    } catch (error) {
      // Nothing was stored: the dialog stays so the user can choose differently.
      console.error('应用冲突解决失败:', error);
      window.showMessage?.(`${text('mergePreviewFailed', '合并预览失败：')}${error instanceof Error ? error.message : String(error)}`, 'error');
      return;
    }
    hide();
    if (message) window.showMessage?.(message, 'info');
  };
  byId('resolveConflictsBtn')?.addEventListener('click', () => void apply(conflicts.map((conflict, index) => ({ ...conflict, resolution: chosen(index) }))));
  const closeWithServerVersions = () =>
    void apply(
      conflicts.map((conflict) => ({ ...conflict, resolution: conflict.type === 'delete' ? 'delete' : 'server' })),
      text('usingServerVersionByDefault', '已默认使用服务器版本'),
    );
  unbind = bindOverlayClose(overlay, [byId('cancelConflictBtn'), byId('closeConflictBtn')], closeWithServerVersions);
  overlay.classList.add('show');
}

function resolveOne(conflict: ResolvedConflict, local: FileEntry[], server: ServerEntry[], removed: Set<string>): void {
  const entry = local.find((item) => item.name === conflict.filename);
  const record = server.find((item) => item.name === conflict.filename);
  switch (conflict.resolution) {
    case 'delete':
      if (entry) {
        removed.add(entry.id);
        local.splice(local.indexOf(entry), 1);
      }
      break;
    case 'upload':
      if (entry) server.push({ name: entry.name, type: entry.type, content: entry.content ?? '', lastModified: entry.lastModified ?? Date.now() });
      break;
    case 'local':
      if (record && entry) record.content = entry.content ?? '';
      break;
    case 'server':
      if (entry) Object.assign(entry, { content: (conflict as ContentConflict).serverContent, lastModified: (conflict as ContentConflict).serverModified });
      break;
    case 'merge': {
      const content = conflict as ContentConflict;
      const base = entry ? (window.lastSyncedContent[entry.id] ?? '') : '';
      const { mergedText } = mergeTexts(base, content.localContent, content.serverContent);
      if (record) Object.assign(record, { content: mergedText, lastModified: Date.now() });
      if (entry) Object.assign(entry, { content: mergedText, lastModified: Date.now() });
      break;
    }
  }
}

/** Applies the choices; throws (storing nothing) when the engine cannot merge. */
export async function applyConflictResolutions(conflicts: ResolvedConflict[], server: ServerEntry[], name: string | undefined): Promise<void> {
  const local = normaliseStoredEntries(readStoredLibrary(), isDesktopProgram());
  syncCurrentEditorSnapshotIntoFiles(local);
  const remote = server.map((record) => ({ ...record }));
  const removed = new Set<string>();
  for (const conflict of conflicts) resolveOne(conflict, local, remote, removed);
  const serverBefore = new Map(server.map((record) => [record.name, record.content]));

  adoptMergedLibrary(local, remote);
  for (const id of removed) delete window.lastSyncedContent[id];
  if (name) await renderAndOpen(name, true);
  else await renderAndOpen(undefined, false);
  window.showMessage?.(text('conflictResolvedFilesSynced', '冲突已解决，文件已同步'), 'success');

  for (const conflict of conflicts) {
    if (conflict.resolution !== 'local' && conflict.resolution !== 'merge' && conflict.resolution !== 'upload') continue;
    const entry = window.files.find((item) => item.name === conflict.filename);
    if (!entry) continue;
    // The ancestor is what the service holds now, so the check before sending lets this through.
    window.lastSyncedContent[entry.id] = conflict.resolution === 'upload' ? '' : (serverBefore.get(conflict.filename) ?? '');
    markPendingServerSync(entry.id, true);
    try {
      await syncFileToServer(entry.id);
    } catch (error) {
      console.error('同步文件失败:', error);
    }
  }
}
