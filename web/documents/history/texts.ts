// Interface texts of the version history and the file comparison, in both languages, with
// {placeholders} filled in.

import { isEnglish } from '../../shell/i18n/lookup';
import { fillPlaceholders } from '../../shell/i18n';

const TEXTS = {
  historyLimit: ['最多保留1000个历史版本', 'Up to 1000 history versions are kept'],
  loading: ['正在加载历史版本...', 'Loading history versions...'],
  none: ['暂无历史版本', 'No history versions'],
  loadFailed: ['加载失败: ', 'Load failed: '],
  loadMore: ['加载更多（还有 {count} 个）', 'Load more ({count} left)'],
  versionLoadFailed: ['读取历史版本失败: ', 'Could not read the version: '],
  version: ['版本 ', 'Version '],
  current: ['当前', 'Current'],
  preview: ['预览', 'Preview'],
  restore: ['恢复', 'Restore'],
  delete: ['删除', 'Delete'],
  selectAll: ['全选', 'Select All'],
  deselectAll: ['取消全选', 'Deselect All'],
  selected: ['已选择 {count} 项', '{count} selected'],
  batchDelete: ['批量删除', 'Batch Delete'],
  clearAll: ['清空全部历史', 'Clear All History'],
  noneSelected: ['请先选择要删除的历史版本', 'Please select history versions to delete'],
  batchHeading: ['批量删除确认', 'Batch Delete Confirmation'],
  batchQuestion: ['确定要删除选中的历史版本吗？', 'Are you sure you want to delete the selected history versions?'],
  batchCount: [' 个版本将被删除', ' versions will be deleted'],
  cancel: ['取消', 'Cancel'],
  confirmDelete: ['确认删除', 'Confirm Delete'],
  deleting: ['删除中...', 'Deleting...'],
  batchDone: ['批量删除成功，已删除 {count} 个版本', 'Batch delete successful, deleted {count} versions'],
  batchFailed: ['批量删除失败: ', 'Batch delete failed: '],
  deleteFailedReason: ['删除失败', 'Delete failed'],
  clearQuestion: ['确定要清空该文件的所有历史版本吗？', 'Are you sure you want to clear ALL history versions?'],
  cannotUndo: ['此操作不可恢复！', 'This action cannot be undone!'],
  fileLabel: ['文件：', 'File: '],
  confirmClear: ['确认清空全部', 'Confirm Clear All'],
  clearing: ['清空中...', 'Clearing...'],
  cleared: ['已清空所有历史版本', 'All history versions cleared'],
  clearFailed: ['清空失败: ', 'Clear failed: '],
  clearFailedReason: ['清空失败', 'Clear failed'],
  deleteHeading: ['删除确认', 'Delete Confirmation'],
  deleteQuestion: ['请确认是否要删除此历史版本', 'Please confirm you want to delete this history version'],
  deleted: ['历史版本 {id} 已删除', 'History version {id} deleted'],
  deleteFailed: ['删除失败: ', 'Delete failed: '],
  currentVersion: ['当前版本', 'Current Version'],
  historyVersion: ['历史版本 ', 'History Version '],
  foldedHint: ['仅显示差异（相同内容已自动折叠）。', 'Showing differences only (unchanged lines are folded).'],
  identical: ['内容完全相同', 'Content is identical'],
  lineChanges: [
    '行数变化: 新增 {added} 行，删除 {removed} 行，修改 {changed} 行',
    'Line changes: added {added} lines, removed {removed} lines, modified {changed} lines',
  ],
  restoreQuestion: [
    '确定要恢复到此版本吗？\n当前编辑器的内容将被替换。',
    'Are you sure you want to restore to this version?\nThe current editor content will be replaced.',
  ],
  restoring: ['正在恢复历史版本...', 'Restoring history version...'],
  noRestoreNeeded: [
    '当前内容与所选版本相同，无需恢复',
    'Current content is the same as the selected version, no need to restore',
  ],
  restoreSummary: [
    '即将恢复历史版本，以下是变化摘要：\n{summary}\n\n确定要恢复吗？',
    'About to restore history version, here is the change summary:\n{summary}\n\nAre you sure you want to restore?',
  ],
  serverRestoreFailed: ['服务器恢复失败，将在本地恢复', 'Server restore failed, will restore locally'],
  fileNotFound: ['文件不存在', 'File not found'],
  restored: ['已恢复到此版本（版本ID: {id}）', 'Restored to this version (Version ID: {id}）'],
  restoreFailed: ['恢复失败: ', 'Restore failed: '],
  openFileFirst: ['请先打开一个文件', 'Please open a file first'],
  currentMissing: ['当前文件不存在', 'Current file not found'],
  selectFile: ['选择要对比的文件', 'Select File to Compare'],
  currentPrefix: ['当前文件：', 'Current: '],
  noOtherFiles: ['没有其他文件可对比', 'No other files available'],
  diffTitle: ['文件差异对比', 'File Diff Comparison'],
  diffHint: ['仅显示差异（相同内容已自动折叠）', 'Showing differences only (unchanged lines are folded)'],
  currentColumn: ['当前：', 'Current: '],
  compareColumn: ['对比：', 'Compare: '],
  noDifferences: ['无差异内容', 'No differences'],
  foldedLines: ['{count} 行相同内容已折叠，点击展开', '{count} unchanged lines folded, click to expand'],
  close: ['关闭', 'Close'],
} as const;

export type HistoryTextKey = keyof typeof TEXTS;

/** The text in the interface language, {name} placeholders replaced by `values`. */
export function say(key: HistoryTextKey, values: Record<string, string | number> = {}): string {
  const [zh, en] = TEXTS[key];
  return fillPlaceholders(isEnglish() ? en : zh, values);
}
