// A service answer read for one endpoint: a success carries its decoded data, a refusal the
// service's code and message. A success whose data has the wrong shape throws AnswerShapeError.

import type { Endpoint } from './endpoints';
import type { ServiceAnswer } from './responses';

export type ServiceResult<T> =
  | { readonly ok: true; readonly code: 200; readonly message: string; readonly data: T }
  | { readonly ok: false; readonly code: number; readonly message: string };

export function resultOf<T>(endpoint: Endpoint<T>, answer: ServiceAnswer): ServiceResult<T> {
  const message = typeof answer.message === 'string' ? answer.message : '';
  if (answer.code !== 200) return { ok: false, code: typeof answer.code === 'number' ? answer.code : 500, message };
  return { ok: true, code: 200, message, data: endpoint.decode(answer.data, endpoint.path) };
}
