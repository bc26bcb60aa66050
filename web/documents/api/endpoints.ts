// Every service endpoint the page calls, with how it is asked (method, whether the signed-in
// user's token goes with it) and the decoder of its successful answer's data. The service's
// answers are written in server/src/api/; a field the page does not read is not checked.

import type { SessionTokens } from './userRecord';
import {
  AnswerShapeError,
  arrayAt,
  noData,
  numberAt,
  objectAt,
  optionalStringAt,
  stringAt,
  type Decoder,
  type Fields,
} from './decoding';

/**
 * How a request identifies its user: not by the session (the fields carry what the service
 * checks, or the caller hands a token), or as the signed-in user (the token, its renewal on a
 * token error, and the `username` field every user endpoint takes).
 */
export type Identification = 'none' | 'user';

export interface Endpoint<T> {
  readonly path: string;
  readonly method: 'GET' | 'POST';
  readonly identification: Identification;
  readonly decode: Decoder<T>;
}

const data = (value: unknown, endpoint: string) => objectAt(value, endpoint, 'data');

/** A login or a renewal: the session's tokens. */
export const decodeSession: Decoder<SessionTokens> = (value, endpoint) => {
  const fields = data(value, endpoint);
  const token = stringAt(fields, 'token', endpoint);
  if (!token) throw new AnswerShapeError(endpoint, 'token is empty');
  // A service without renewal tokens still logs in; the session then ends with its token.
  const renewalToken = optionalStringAt(fields, 'renewal_token', endpoint);
  return renewalToken ? { token, renewalToken } : { token };
};

/** A document's copy on the service; a time the service did not give is null. */
export interface ServerCopy {
  readonly content: string;
  readonly lastModified: number | null;
}

/**
 * A password change: the new session, or null from a service that ends the session instead (the
 * next request then finds it ended and asks for a login).
 */
export const decodeSessionIfAny: Decoder<SessionTokens | null> = (value, endpoint) =>
  value && typeof value === 'object' && 'token' in value ? decodeSession(value, endpoint) : null;

/** One document or folder record of the service's list; normalised in sync/serverRecords.ts. */
export interface ServerFileRecord extends ServerCopy {
  readonly name: string;
}

/** Older services wrote `lastModified` and could leave out the content or the time. */
function serverCopy(fields: Fields, endpoint: string, where: string): ServerCopy {
  const timeKey = fields.last_modified === undefined ? 'lastModified' : 'last_modified';
  return {
    content: optionalStringAt(fields, 'content', endpoint, `${where}.content`) ?? '',
    lastModified: fields[timeKey] === undefined ? null : numberAt(fields, timeKey, endpoint, `${where}.${timeKey}`),
  };
}

export const decodeFileList: Decoder<ServerFileRecord[]> = (value, endpoint) =>
  arrayAt(data(value, endpoint).files, endpoint, 'data.files').map((record, index) => {
    const where = `data.files[${index}]`;
    const fields = objectAt(record, endpoint, where);
    return { name: stringAt(fields, 'name', endpoint, `${where}.name`), ...serverCopy(fields, endpoint, where) };
  });

export const decodeFileContent: Decoder<ServerCopy> = (value, endpoint) =>
  serverCopy(data(value, endpoint), endpoint, 'data');

/** The time the service gave the copy it stored. */
export const decodeSaved: Decoder<number> = (value, endpoint) =>
  numberAt(data(value, endpoint), 'last_modified', endpoint);

/**
 * One stored version as the list shows it, newest first; the first is the current text. The list
 * carries only the start of each text: the whole text is fetched when it is needed.
 */
export interface HistoryVersion {
  readonly version_id: number;
  readonly timestamp: number;
  /** Bytes of the whole text. */
  readonly size: number;
  /** The text's first 200 characters. */
  readonly excerpt: string;
}

/** A page of the history and how many versions there are in all. */
export interface HistoryPage {
  readonly versions: HistoryVersion[];
  readonly total: number;
}

function historyVersion(value: unknown, endpoint: string, where: string): HistoryVersion {
  const fields = objectAt(value, endpoint, where);
  return {
    version_id: numberAt(fields, 'version_id', endpoint, `${where}.version_id`),
    timestamp: numberAt(fields, 'timestamp', endpoint, `${where}.timestamp`),
    size: numberAt(fields, 'size', endpoint, `${where}.size`),
    excerpt: stringAt(fields, 'excerpt', endpoint, `${where}.excerpt`),
  };
}

export const decodeHistoryPage: Decoder<HistoryPage> = (value, endpoint) => {
  const fields = data(value, endpoint);
  return {
    versions: arrayAt(fields.history, endpoint, 'data.history').map((version, index) =>
      historyVersion(version, endpoint, `data.history[${index}]`),
    ),
    total: numberAt(fields, 'total', endpoint, 'data.total'),
  };
};

export const decodeVersionContent: Decoder<string> = (value, endpoint) =>
  stringAt(data(value, endpoint), 'content', endpoint, 'data.content');

/** A share of one of the user's documents, as the share cache keeps it. */
export interface ShareRecord {
  readonly filename: string;
  readonly mode: string;
  readonly isExpired: boolean;
}

function shareRecord(value: unknown, endpoint: string, where: string): ShareRecord {
  const fields = objectAt(value, endpoint, where);
  return {
    filename: stringAt(fields, 'filename', endpoint, `${where}.filename`),
    mode: stringAt(fields, 'mode', endpoint, `${where}.mode`),
    isExpired: fields.is_expired === true || fields.is_expired === 1,
  };
}

export const decodeShareList: Decoder<ShareRecord[]> = (value, endpoint) =>
  arrayAt(data(value, endpoint).shares, endpoint, 'data.shares').map((share, index) =>
    shareRecord(share, endpoint, `data.shares[${index}]`),
  );

/** An AI aid's answer: the model's text, which the caller reads as data. */
export const decodeAiText: Decoder<string> = (value, endpoint) => {
  if (typeof value !== 'string') throw new AnswerShapeError(endpoint, 'data is not a string');
  return value;
};
/** One of the user's uploaded files, as the attachment library lists it. */
export interface UploadedFileRecord {
  readonly name: string;
  readonly originalName?: string;
  readonly url: string;
  readonly type?: string;
  readonly size: number;
}

/** The user's uploads, newest first. */
export const decodeUploadedFiles: Decoder<UploadedFileRecord[]> = (value, endpoint) =>
  arrayAt(value, endpoint, 'data').map((record, index) => {
    const where = `data[${index}]`;
    const fields = objectAt(record, endpoint, where);
    const originalName = optionalStringAt(fields, 'originalName', endpoint, `${where}.originalName`);
    const type = optionalStringAt(fields, 'type', endpoint, `${where}.type`);
    return {
      name: stringAt(fields, 'name', endpoint, `${where}.name`),
      url: stringAt(fields, 'url', endpoint, `${where}.url`),
      size: numberAt(fields, 'size', endpoint, `${where}.size`),
      ...(originalName ? { originalName } : {}),
      ...(type ? { type } : {}),
    };
  });

const endpoint = <T>(
  method: 'GET' | 'POST',
  path: string,
  identification: Identification,
  decode: Decoder<T>,
): Endpoint<T> => ({ method, path, identification, decode });

export const ENDPOINTS = {
  login: endpoint('POST', '/auth/login', 'none', decodeSession),
  renew: endpoint('POST', '/auth/renew', 'none', decodeSession),
  register: endpoint('POST', '/auth/register', 'none', noData),
  verify: endpoint('POST', '/auth/verify', 'none', noData),
  /** Sent with the token it ends, never renewed first (session.ts). */
  logout: endpoint('POST', '/auth/logout', 'none', noData),
  changePassword: endpoint('POST', '/auth/change_password', 'none', decodeSessionIfAny),
  deleteAccount: endpoint('POST', '/auth/delete_account', 'none', noData),
  listFiles: endpoint('GET', '/files', 'user', decodeFileList),
  readFile: endpoint('GET', '/files/content', 'user', decodeFileContent),
  saveFile: endpoint('POST', '/files/save', 'user', decodeSaved),
  deleteFile: endpoint('POST', '/files/delete', 'user', noData),
  createVersion: endpoint('POST', '/files/history/create', 'user', noData),
  listVersions: endpoint('GET', '/files/history/list', 'user', decodeHistoryPage),
  readVersion: endpoint('GET', '/files/history/version', 'user', decodeVersionContent),
  restoreVersion: endpoint('POST', '/files/history/restore', 'user', noData),
  deleteVersions: endpoint('POST', '/files/history/delete', 'user', noData),
  listShares: endpoint('GET', '/share/list', 'user', decodeShareList),
  aiFormula: endpoint('POST', '/ai/formula', 'user', decodeAiText),
  listUploads: endpoint('POST', '/user_files/list', 'user', decodeUploadedFiles),
  deleteUpload: endpoint('POST', '/user_files/delete', 'user', noData),
  /** Sent with the signed-in user's token when there is one; a guest asks without. */
  aiChart: endpoint('POST', '/ai/chart', 'user', decodeAiText),
} as const;

/**
 * The upload endpoint answers in a shape of its own, {success, count, urls, message}: the
 * addresses of the stored files when it succeeded, its message when it did not.
 */
export function decodeUploadAnswer(value: unknown, endpoint: string): { urls: string[] } | { refusal: string } {
  const fields = objectAt(value, endpoint, 'the answer');
  if (fields.success !== true) return { refusal: optionalStringAt(fields, 'message', endpoint) ?? '' };
  const urls = arrayAt(fields.urls, endpoint, 'urls').map((url, index) => {
    if (typeof url === 'string') return url;
    throw new AnswerShapeError(endpoint, `urls[${index}] is not a string`);
  });
  return { urls };
}
