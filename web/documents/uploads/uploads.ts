// Uploads from the page: files picked, pasted or dropped become links in the document, uploaded
// to the service or kept on the device as the storage setting says. Every name and address
// enters the document only as escaped Markdown (links.ts), which the editor renders through the
// page's sanitizer.

import { getAppOrigin } from '../api';
import { reportEditorEdit } from '../../shell/editor/changeHook';
import { insertEditorMarkup, hasEditor } from '../../shell/editor/component';
import { escapeHtml } from '../../shell/messages/strings';
import { errorMessage } from '../../shell/errors';
import { text } from '../../shell/i18n/lookup';
import { fillPlaceholders } from '../../shell/i18n/i18n';
import { hideMobileActionSheet } from '../../shell/messages/actionSheet';
import { showMessage, showUploadStatus } from '../../shell/messages';
import { ResourceLoader } from '../resources';
import { absoluteAddress, attachmentLink, decodeDataUrl, uploadedLinks } from './links';
import {
  chooseStorageLocation,
  chosenStorageLocation,
  setTempStorageLocation,
  storeStorageLocation,
} from './storageChoice';
import { postUpload, UploadNetworkError } from './uploadRequest';

// Below this the upload is over before a progress line could be read.
const PROGRESS_FROM_BYTES = 1024 * 1024;

function insertLinks(links: string): void {
  if (!links || !hasEditor()) return;
  // The component reads what it inserts as markup: escaped, the Markdown arrives as typed text.
  insertEditorMarkup(escapeHtml(`${links}\n`));
  reportEditorEdit();
}

/** Keeps `files` in the resource store; answers their links, with blob addresses to show them. */
async function storeAttachmentsLocally(files: readonly File[], insert: boolean): Promise<string> {
  const links: string[] = [];
  for (const file of files) {
    try {
      const key = await ResourceLoader.storeLocalFile(file);
      const shown = (await ResourceLoader.getLocalBlobUrl(key)) ?? key;
      links.push(attachmentLink(file.name, shown));
    } catch (error) {
      console.error('Failed to read local file', error);
    }
  }
  const joined = links.join('\n');
  if (insert) insertLinks(joined);
  return joined;
}

function progressReporter(files: readonly File[]): ((share: number) => void) | undefined {
  const total = files.reduce((sum, file) => sum + file.size, 0);
  if (total < PROGRESS_FROM_BYTES) return undefined;
  let shownPercent = -1;
  return (share) => {
    const percent = Math.floor(share * 100);
    if (percent === shownPercent) return;
    shownPercent = percent;
    showUploadStatus(
      fillPlaceholders(text('uploadProgressPercent', '正在上传文件... {percent}%'), { percent }),
      'info',
    );
  };
}

async function uploadToService(files: readonly File[], insert: boolean): Promise<string> {
  showUploadStatus(text('uploadingFiles', '正在上传文件...'), 'info');
  let answer: Awaited<ReturnType<typeof postUpload>>;
  try {
    answer = await postUpload(
      files,
      files.map((file) => file.name),
      { uploadDir: 'uploads', onProgress: progressReporter(files) },
    );
  } catch (error) {
    if (!(error instanceof UploadNetworkError)) throw error;
    showUploadStatus(text('uploadNetworkFailed', '上传失败，请检查网络'), 'error');
    throw error;
  }
  if ('refusal' in answer) {
    showUploadStatus(
      fillPlaceholders(text('uploadRefused', '上传失败: {message}'), { message: answer.refusal }),
      'error',
    );
    throw new Error(answer.refusal);
  }
  showUploadStatus(
    fillPlaceholders(text('uploadSucceededCount', '上传成功！共{count}个文件'), { count: answer.urls.length }),
    'success',
  );
  // The service answers addresses on its own origin. A page it serves keeps them relative; a page
  // that lives elsewhere (the desktop program's) needs them whole, or the pictures never load.
  const origin = getAppOrigin();
  const urls = origin === location.origin ? answer.urls : answer.urls.map((url) => absoluteAddress(url, origin));
  const links = uploadedLinks(files, urls);
  if (insert) insertLinks(links);
  return links;
}

/**
 * Turns `files` into links: asks where to keep them when nothing was chosen yet, then keeps them
 * on the device or uploads them. Answers the links ("" when the question was dismissed); a
 * failed upload rejects after saying why and leaves the document as it was.
 */
export async function uploadFiles(files: readonly File[], insert = true): Promise<string> {
  if (files.length === 0) return '';
  if (!chosenStorageLocation()) {
    const choice = await chooseStorageLocation();
    if (!choice) return '';
    if (choice.permanent) storeStorageLocation(choice.location);
    else setTempStorageLocation(choice.location);
  }
  if (chosenStorageLocation() === 'local') return storeAttachmentsLocally(files, insert);
  return uploadToService(files, insert);
}

function pickFiles(accept?: string): void {
  const input = document.createElement('input');
  input.type = 'file';
  input.multiple = true;
  if (accept) input.accept = accept;
  input.addEventListener('change', () => {
    const files = [...(input.files ?? [])];
    input.remove();
    if (files.length === 0) return;
    hideMobileActionSheet();
    uploadFiles(files, true).catch((error: unknown) => {
      console.error('Upload error:', error);
      showMessage(text('uploadFailed', '上传失败'), 'error');
    });
  });
  input.click();
}

export function triggerFileUpload(): void {
  pickFiles();
}

export function triggerImageUpload(): void {
  pickFiles('image/*');
}

/**
 * Uploads a picture given as a data address (exported or cropped images); answers its absolute
 * address, or null when it could not be uploaded. `useTempDir` uploads it without an account,
 * so it expires like any guest upload.
 */
export async function uploadImage(dataUrl: string, useTempDir = false): Promise<string | null> {
  const decoded = decodeDataUrl(String(dataUrl ?? ''));
  if (!decoded) {
    console.error('上传失败，响应格式不正确:', 'not a base64 data address');
    return null;
  }
  try {
    const answer = await postUpload([new Blob([decoded.bytes], { type: decoded.type })], ['image.png'], {
      asGuest: useTempDir,
    });
    if ('urls' in answer && answer.urls.length > 0) return absoluteAddress(answer.urls[0]!, getAppOrigin());
    console.error('上传失败，响应格式不正确:', answer);
    return null;
  } catch (error) {
    console.error('Upload error:', errorMessage(error));
    return null;
  }
}

/** Attachments kept on the device stay there until the user moves them; nothing to do. */
export function checkAndUploadLocalFiles(): Promise<true> {
  return Promise.resolve(true);
}
