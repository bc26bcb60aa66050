// The request conventions every service call follows: the API base plus the endpoint path, GET
// fields in the query, POST fields as a JSON body, answers read by parseJsonResponse.

import { getApiBaseUrl } from './addresses';
import type { Endpoint } from './endpoints';
import { parseJsonResponse } from './parseJsonResponse';
import type { ServiceAnswer } from './responses';
import { resultOf, type ServiceResult } from './results';

export type RequestFields = Readonly<Record<string, string | number | boolean | readonly number[]>>;

export function apiUrl(path: string): string {
  return `${getApiBaseUrl()}${path}`;
}

export function endpointAddress<T>(endpoint: Endpoint<T>, fields: RequestFields): string {
  if (endpoint.method === 'POST') return apiUrl(endpoint.path);
  const query = new URLSearchParams(Object.entries(fields).map(([key, value]) => [key, String(value)]));
  return apiUrl(`${endpoint.path}?${query}`);
}

export function endpointRequest<T>(endpoint: Endpoint<T>, fields: RequestFields, token?: string): RequestInit {
  const headers: Record<string, string> = {};
  if (token) headers.Authorization = `Bearer ${token}`;
  if (endpoint.method === 'GET') return { method: 'GET', headers };
  headers['Content-Type'] = 'application/json';
  return { method: 'POST', headers, body: JSON.stringify(fields) };
}

/**
 * Asks an endpoint without the session's renewal: with no token, or with the one given (ending
 * a session must not renew it first). Rejects only when the network fails or the data is bad.
 */
export async function callWithoutRenewal<T>(
  endpoint: Endpoint<T>,
  fields: RequestFields,
  token?: string,
): Promise<ServiceResult<T>> {
  const answer: ServiceAnswer = await parseJsonResponse(
    await fetch(endpointAddress(endpoint, fields), endpointRequest(endpoint, fields, token)),
  );
  return resultOf(endpoint, answer);
}
