// The one way the page asks the service: an endpoint of the table, its fields, and a typed
// result (results.ts). A failed network rejects with the platform's error, a success of the
// wrong shape with an AnswerShapeError.

import type { Endpoint } from './endpoints';
import { callWithoutRenewal, endpointAddress, endpointRequest, type RequestFields } from './requests';
import { resultOf, type ServiceResult } from './results';
import { authenticatedFetch } from './session';
import { currentUser } from './storedUser';

/** Asks `endpoint` with `fields` (the query of a GET, the JSON body of a POST). */
export async function callService<T>(endpoint: Endpoint<T>, fields: RequestFields = {}): Promise<ServiceResult<T>> {
  if (endpoint.identification === 'none') return callWithoutRenewal(endpoint, fields);
  // Every user endpoint names its user; authenticatedFetch adds the token, again after a renewal.
  const asUser = { username: currentUser()?.username ?? '', ...fields };
  return resultOf(
    endpoint,
    await authenticatedFetch(endpointAddress(endpoint, asUser), endpointRequest(endpoint, asUser)),
  );
}
