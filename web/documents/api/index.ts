// The service API client: addresses, answers, the signed-in user, token renewal and
// authenticated requests.

export { getApiBaseUrl, getAppOrigin } from './addresses';
export { requestLogin } from './login';
export { parseJsonResponse } from './parseJsonResponse';
export { AnswerShapeError } from './decoding';
export { ENDPOINTS } from './endpoints';
export { apiUrl } from './requests';
export type { ServiceAnswer } from './responses';
export type { ServiceResult } from './results';
export { callService } from './serviceCall';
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
