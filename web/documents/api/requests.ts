// The request conventions every service call follows: the API base plus the endpoint path,
// JSON POST bodies, and answers read by parseJsonResponse.

import { getApiBaseUrl } from './addresses';
import { parseJsonResponse } from './parseJsonResponse';
import type { ServiceAnswer } from './responses';

export function apiUrl(path: string): string {
  return `${getApiBaseUrl()}${path}`;
}

/** POSTs a JSON object without the Authorization header; rejects only when the network fails. */
export async function postJson<T = unknown>(path: string, body: Record<string, unknown>): Promise<ServiceAnswer<T>> {
  const response = await fetch(apiUrl(path), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  return (await parseJsonResponse(response)) as ServiceAnswer<T>;
}
