// The upload request: a multipart form to the upload endpoint, sent with XMLHttpRequest because
// only it reports the upload's progress. The signed-in user is proved by the token in the
// Authorization header (renewed once when the service says it expired); the form never carries
// a password. A guest sends no token.

import { apiUrl, currentUser, handleTokenExpired, isTokenError } from '../api';
import { decodeUploadAnswer } from '../api/endpoints';
import { text } from '../../shell/i18n/lookup';

const UPLOAD_PATH = '/external/upload';

export interface UploadOptions {
  /** Without credentials: the image variant's temporary uploads. */
  readonly asGuest?: boolean;
  /** Called with the share of the body sent so far, 0 to 1. */
  readonly onProgress?: (share: number) => void;
  readonly uploadDir?: string;
}

/** The network failed; the service's refusals are answers, not this. */
export class UploadNetworkError extends Error {}

function send(form: FormData, token: string | undefined, onProgress?: (share: number) => void): Promise<unknown> {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open('POST', apiUrl(UPLOAD_PATH));
    if (token) request.setRequestHeader('Authorization', `Bearer ${token}`);
    if (onProgress) {
      request.upload.addEventListener('progress', (event) => {
        if (event.lengthComputable && event.total > 0) onProgress(event.loaded / event.total);
      });
    }
    request.addEventListener('load', () => {
      try {
        resolve(JSON.parse(request.responseText));
      } catch {
        // A proxy's error page or a cut answer: the status is all there is to say.
        resolve({ success: false, code: request.status, message: `HTTP ${request.status}` });
      }
    });
    const fail = () => reject(new UploadNetworkError(text('uploadNetworkFailed', '上传失败，请检查网络')));
    request.addEventListener('error', fail);
    request.addEventListener('abort', fail);
    request.addEventListener('timeout', fail);
    request.send(form);
  });
}

function uploadForm(files: readonly Blob[], names: readonly string[], options: UploadOptions, username?: string) {
  const form = new FormData();
  files.forEach((file, index) => form.append('files[]', file, names[index]));
  if (username) form.append('username', username);
  if (options.uploadDir) form.append('uploadDir', options.uploadDir);
  return form;
}

/**
 * Uploads `files` under `names`; answers the stored files' addresses or the service's refusal.
 * Rejects with UploadNetworkError when the service could not be reached.
 */
export async function postUpload(
  files: readonly Blob[],
  names: readonly string[],
  options: UploadOptions = {},
): Promise<{ urls: string[] } | { refusal: string }> {
  const user = options.asGuest ? null : currentUser();
  let answer = await send(uploadForm(files, names, options, user?.username), user?.token, options.onProgress);
  if (user && isTokenError(answer) && (await handleTokenExpired())) {
    const renewed = currentUser();
    answer = await send(uploadForm(files, names, options, renewed?.username), renewed?.token, options.onProgress);
  }
  return decodeUploadAnswer(answer, UPLOAD_PATH);
}
