// The service API client: addresses, answers, token renewal and authenticated requests.

import { installServiceAddresses } from './addresses';
import { parseJsonResponse } from './parseJsonResponse';
import { authenticatedFetch, handleTokenExpired, refreshToken, verifyToken } from './session';
import { isTokenError } from './tokenErrors';

export { apiUrl, postJson } from './requests';
export type { ServiceAnswer } from './responses';

export function installApiClient(): void {
  installServiceAddresses();
  Object.assign(window, { parseJsonResponse, isTokenError, refreshToken, handleTokenExpired, authenticatedFetch, verifyToken });
}
