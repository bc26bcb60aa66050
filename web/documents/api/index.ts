// The service API client: addresses, answers, the signed-in user, token renewal and
// authenticated requests.

export { getApiBaseUrl, getAppOrigin } from './addresses';
export { requestLogin } from './login';
export { parseJsonResponse } from './parseJsonResponse';
export { apiUrl, postJson } from './requests';
export type { ServiceAnswer } from './responses';
export { authenticatedFetch, endSession, handleTokenExpired, refreshToken, verifyToken } from './session';
export {
  currentUser,
  forgetUser,
  onSessionChange,
  rememberSession,
  rememberUser,
  requestLoginDialog,
  restoreStoredUser,
} from './storedUser';
export type { SessionEvent, SignOutReason } from './storedUser';
export type { CurrentUser, SessionTokens } from './userRecord';
export { isTokenError } from './tokenErrors';
