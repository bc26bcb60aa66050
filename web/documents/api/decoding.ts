// Reading the data of a service answer into typed values. A field of the wrong kind stops the
// reading with an AnswerShapeError naming the endpoint and the field, so a service that changed
// its answers is reported where the answer arrives, not as a TypeError inside a feature.

import { text } from '../../shell/i18n/lookup';

export class AnswerShapeError extends Error {
  constructor(
    readonly endpoint: string,
    readonly detail: string,
  ) {
    super(`${text('serviceAnswerMalformed', '服务器的回答格式不正确')} (${endpoint}: ${detail})`);
    this.name = 'AnswerShapeError';
  }
}

/** What to tell the user about a failed request: the shape error as it is, else a network error. */
export function requestFailureText(error: unknown): string {
  return error instanceof AnswerShapeError ? error.message : text('networkErrorPleaseRetry', '网络错误，请稍后重试');
}

/** Turns an answer's `data` into a typed value or throws a shape error for `endpoint`. */
export type Decoder<T> = (data: unknown, endpoint: string) => T;

export type Fields = Readonly<Record<string, unknown>>;

function describe(value: unknown): string {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'an array';
  return typeof value;
}

export function objectAt(value: unknown, endpoint: string, where: string): Fields {
  if (value && typeof value === 'object' && !Array.isArray(value)) return value as Fields;
  throw new AnswerShapeError(endpoint, `${where} is ${describe(value)}, not an object`);
}

export function arrayAt(value: unknown, endpoint: string, where: string): readonly unknown[] {
  if (Array.isArray(value)) return value;
  throw new AnswerShapeError(endpoint, `${where} is ${describe(value)}, not an array`);
}

export function stringAt(fields: Fields, key: string, endpoint: string, where = key): string {
  const value = fields[key];
  if (typeof value === 'string') return value;
  throw new AnswerShapeError(endpoint, `${where} is ${describe(value)}, not a string`);
}

/** A finite number; the service writes times and sizes as JSON numbers. */
export function numberAt(fields: Fields, key: string, endpoint: string, where = key): number {
  const value = fields[key];
  if (typeof value === 'number' && Number.isFinite(value)) return value;
  throw new AnswerShapeError(endpoint, `${where} is ${describe(value)}, not a number`);
}

/** Absent (or null) gives undefined; present it must be a string. */
export function optionalStringAt(fields: Fields, key: string, endpoint: string, where = key): string | undefined {
  return fields[key] === undefined || fields[key] === null ? undefined : stringAt(fields, key, endpoint, where);
}

/** For endpoints whose success carries nothing the page reads. */
export const noData: Decoder<null> = () => null;
