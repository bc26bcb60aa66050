// The attachment library, "My Files": the user's uploads on the service and the attachments
// kept on the device, with copy, delete and the move of a device attachment to the service.
// Failures stay with the tile concerned; the dialog stays open.

import './attachments.css';
import { callService, currentUser, ENDPOINTS, getAppOrigin, requestLoginDialog } from '../api';
import { el } from '../../shell/dom';
import { openDialog, type Dialog } from '../../shell/dialogs/dialog';
import { layerStyle } from '../../shell/dialogs/layers';
import { reportEditorEdit } from '../../shell/editor/changeHook';
import { editorText, hasEditor, setEditorText } from '../../shell/editor/component';
import { fillPlaceholders } from '../../shell/i18n/i18n';
import { text } from '../../shell/i18n/lookup';
import { customConfirm, showMessage } from '../../shell/messages';
import { escapeHtml, resolveResourceUrl } from '../../shell/messages/strings';
import type { StorageLocation } from '../../shell/settings/record';
import { settingsState } from '../../shell/settings/store';
import { readStoredJson, writeStored } from '../../shell/storage';
import { STORAGE_KEYS } from '../../shell/storageKeys';
import { ResourceLoader, resourceStore } from '../resources';
import { firstLinkAddress } from '../uploads/links';
import { getTempStorageLocation, setTempStorageLocation, storeStorageLocation } from '../uploads/storageChoice';
import { uploadFiles } from '../uploads/uploads';
import {
  copiedLink,
  displayName,
  isImageItem,
  legacyDeviceEntries,
  mergeItems,
  sizeText,
  type LibraryItem,
  type StoredRecord,
} from './items';

interface View {
  readonly dialog: Dialog<void>;
  readonly summary: HTMLElement;
  readonly grid: HTMLElement;
}

function readLegacyEntries() {
  return legacyDeviceEntries(readStoredJson<unknown>(STORAGE_KEYS.legacyDeviceAttachments, [], () => true));
}

async function readStoredRecords(): Promise<StoredRecord[]> {
  try {
    return await resourceStore.getAllFiles();
  } catch (error) {
    console.error('Failed to load IndexedDB files:', error);
    return [];
  }
}

function storageLocationRow(): HTMLElement {
  const select = el('select', { id: 'storage-location-select' }, [
    el('option', { text: text('storageCloudOption', '云端存储'), attrs: { value: 'cloud' } }),
    el('option', { text: text('storageLocalNotRecommended', '本地存储（不建议）'), attrs: { value: 'local' } }),
  ]);
  select.value = settingsState().storageLocation ?? 'cloud';
  select.addEventListener('change', () => {
    storeStorageLocation(select.value as StorageLocation);
    showMessage(text('saveSuccess', '保存成功'), 'success');
  });
  return el('div', { className: 'attachments-storage-row' }, [
    el('label', {
      text: `${text('defaultStorageLocation', '默认存储位置')}:`,
      attrs: { for: 'storage-location-select' },
    }),
    select,
  ]);
}

function spinner(): HTMLElement {
  return el('div', { className: 'attachments-loading' }, [
    el('i', { className: 'fas fa-spinner fa-spin', attrs: { 'aria-hidden': 'true' } }),
    el('span', { text: text('loading', '加载中...') }),
  ]);
}

function buildView(): View {
  const close = el('button', {
    className: 'attachments-close',
    text: '×',
    attrs: { type: 'button', 'aria-label': 'Close' },
  });
  const summary = el('div', { className: 'attachments-summary' }, [spinner()]);
  const grid = el('div', { className: 'attachments-grid' });
  const overlay = el(
    'div',
    { id: 'attachmentsOverlay', className: 'attachments-overlay', style: layerStyle('move-dialog') },
    [
      el('div', { className: 'attachments-card', attrs: { role: 'dialog', 'aria-modal': 'true' } }, [
        close,
        el('h3', { text: text('myFiles', '我的文件') }),
        summary,
        storageLocationRow(),
        grid,
      ]),
    ],
  );
  const dialog = openDialog<void>(overlay, { dismissValue: undefined, closeButtons: [close] });
  return { dialog, summary, grid };
}

async function previewAddress(item: LibraryItem): Promise<string> {
  if (item.source === 'indexedDB') return (await ResourceLoader.getLocalBlobUrl(item.url)) ?? '';
  const address = resolveResourceUrl(item.thumbUrl || item.url, getAppOrigin());
  return typeof address === 'string' ? address : '';
}

function preview(item: LibraryItem): HTMLElement {
  const frame = el('div', { className: 'attachment-preview' });
  if (!isImageItem(item)) {
    frame.append(el('i', { className: 'fas fa-file', attrs: { 'aria-hidden': 'true' } }));
    return frame;
  }
  const image = el('img', { attrs: { alt: displayName(item), loading: 'lazy' } });
  frame.append(image);
  void previewAddress(item).then((address) => {
    if (address) image.src = address;
  });
  return frame;
}

async function copyItem(item: LibraryItem): Promise<void> {
  try {
    await navigator.clipboard.writeText(copiedLink(item));
    showMessage(text('linkCopied', '链接已复制'), 'success');
  } catch (error) {
    console.error('Copy failed:', error);
    showMessage(text('copyFailed', '复制失败'), 'error');
  }
}

function removeLegacyEntries(name: string): void {
  const kept = readLegacyEntries().filter((entry) => entry.name !== name);
  writeStored(STORAGE_KEYS.legacyDeviceAttachments, JSON.stringify(kept));
}

/** Removes the device copy of `item`; answers whether it is gone. */
async function removeDeviceCopy(item: LibraryItem): Promise<boolean> {
  if (item.source === 'localStorage') {
    removeLegacyEntries(item.name);
    return true;
  }
  try {
    await resourceStore.deleteFile(item.url);
    ResourceLoader.forget(item.url);
    return true;
  } catch (error) {
    console.error('Failed to delete from IndexedDB:', error);
    return false;
  }
}

async function deleteServerItem(item: LibraryItem): Promise<boolean> {
  try {
    const answer = await callService(ENDPOINTS.deleteUpload, { filename: item.name });
    if (answer.ok) return true;
    showMessage(answer.message || text('deleteFailed', '删除失败'), 'error');
  } catch (error) {
    console.error('Delete failed:', error);
    showMessage(text('attachmentDeleteNetworkError', '网络错误，请重试'), 'error');
  }
  return false;
}

async function deleteItem(item: LibraryItem, tile: HTMLElement): Promise<void> {
  const question = fillPlaceholders(text('confirmDeleteFile', '确定要删除 {name} 吗？'), {
    name: escapeHtml(displayName(item)),
  });
  if (!(await customConfirm(question))) return;
  const deleted = item.isLocal ? await removeDeviceCopy(item) : await deleteServerItem(item);
  if (!deleted) return;
  tile.remove();
  showMessage(text('deleteSuccess', '删除成功'), 'success');
}

async function deviceFile(item: LibraryItem): Promise<File> {
  const name = item.originalName || item.name;
  if (item.source === 'indexedDB') {
    const stored = await resourceStore.getFile(item.url);
    if (!stored) throw new Error(`${item.url} is no longer stored`);
    return new File([stored.data], name, { type: stored.contentType });
  }
  const address = /\s/.test(item.url) ? encodeURI(item.url) : item.url;
  const response = await fetch(address);
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  return new File([await response.arrayBuffer()], name, { type: item.type ?? '' });
}

/** Points the open document's links to the device copy at `address` instead. */
function rewriteOpenDocument(item: LibraryItem, address: string): void {
  if (!hasEditor()) return;
  const before = editorText();
  // The editor shows a stored attachment by its blob address; the document names it either way.
  const shownAs = ResourceLoader.getUrlCache().get(item.url);
  let after = before;
  for (const old of new Set([item.url, encodeURI(item.url), shownAs])) {
    if (old) after = after.split(old).join(address);
  }
  if (after === before) return;
  setEditorText(after);
  // The device copy is about to go: the document must be saved with the new address.
  reportEditorEdit();
}

async function convertToCloud(item: LibraryItem, reopen: () => void): Promise<void> {
  showMessage(text('uploadingShort', '正在上传...'), 'info');
  const previous = getTempStorageLocation();
  try {
    const file = await deviceFile(item);
    setTempStorageLocation('cloud');
    let links: string;
    try {
      links = await uploadFiles([file], false);
    } finally {
      setTempStorageLocation(previous);
    }
    const address = firstLinkAddress(links);
    if (!address) throw new Error('The upload answered no address');
    rewriteOpenDocument(item, address);
    await removeDeviceCopy(item);
    showMessage(text('convertedToCloud', '上传成功'), 'success');
    reopen();
  } catch (error) {
    console.error('Conversion failed', error);
    showMessage(text('attachmentUploadFailed', '上传失败'), 'error');
  }
}

function tile(item: LibraryItem, reopen: () => void): HTMLElement {
  const name = displayName(item);
  const node = el('div', { className: 'attachment-tile', attrs: { 'data-url': item.url } });
  const badge = item.isLocal
    ? el('i', { className: 'fas fa-hdd attachment-badge', attrs: { title: text('localFile', '本地文件') } })
    : el('i', { className: 'fas fa-cloud attachment-badge', attrs: { title: text('cloudFile', '云端文件') } });
  const button = (label: string, className: string, action: () => Promise<void>) =>
    el('button', { className, text: label, attrs: { type: 'button' }, on: { click: () => void action() } });
  node.append(
    badge,
    preview(item),
    el('div', { className: 'attachment-name', text: name, attrs: { title: name } }),
    el('div', { className: 'attachment-size', text: sizeText(item.size) }),
    el('div', { className: 'attachment-actions' }, [
      button(text('copy', '复制'), 'attachment-copy', () => copyItem(item)),
      button(text('delete', '删除'), 'attachment-delete', () => deleteItem(item, node)),
    ]),
  );
  if (item.isLocal) {
    node.append(
      button(text('convertAttachmentToCloud', '转为云端'), 'attachment-convert', () => convertToCloud(item, reopen)),
    );
  }
  return node;
}

function showSummary(view: View, totalSize: number, count: number): void {
  view.summary.replaceChildren(
    el('div', {}, [`${text('usedSpace', '已用空间')}: `, el('strong', { text: sizeText(totalSize) })]),
    el('div', { text: fillPlaceholders(text('totalFiles', '共 {count} 个文件'), { count }) }),
  );
}

function showSummaryFailure(view: View, message: string): void {
  view.summary.replaceChildren(el('div', { className: 'attachments-failure', text: message }));
}

async function fillView(view: View, reopen: () => void): Promise<void> {
  try {
    const answer = await callService(ENDPOINTS.listUploads);
    if (!answer.ok) {
      showSummaryFailure(view, `${text('loadFailed', '加载失败')}: ${answer.message}`);
      return;
    }
    const items = mergeItems(readLegacyEntries(), await readStoredRecords(), answer.data);
    showSummary(
      view,
      answer.data.reduce((sum, item) => sum + item.size, 0),
      items.length,
    );
    if (items.length === 0) {
      view.grid.replaceChildren(el('div', { className: 'attachments-empty', text: text('noFiles', '暂无文件') }));
      return;
    }
    view.grid.replaceChildren(...items.map((item) => tile(item, reopen)));
  } catch (error) {
    console.error('Load error:', error);
    showSummaryFailure(view, text('loadError', '加载出错'));
  }
}

export async function showFileManager(): Promise<void> {
  if (!currentUser()) {
    showMessage(text('pleaseLoginFirst', '请先登录'), 'info');
    requestLoginDialog();
    return;
  }
  const view = buildView();
  const reopen = () => {
    view.dialog.close();
    void showFileManager();
  };
  await fillView(view, reopen);
}
