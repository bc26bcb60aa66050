// The answer shape of the text-engine client and gateway.

export interface EngineSuccess<T> {
  code: 200;
  message: string;
  data: T;
}
export interface EngineFailure {
  code: 500;
  message: string;
}
export type EngineResult<T = unknown> = EngineSuccess<T> | EngineFailure;

export function success<T>(data: T, message = 'ok'): EngineSuccess<T> {
  return { code: 200, message, data };
}

export function failure(message: string): EngineFailure {
  return { code: 500, message };
}
