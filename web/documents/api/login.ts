// The request that opens a session, used by the login dialog and the registration alike.

import { ENDPOINTS } from './endpoints';
import { callService } from './serviceCall';
import type { SessionTokens } from './userRecord';

/** The session of a successful login, or null with the service's message. */
export async function requestLogin(
  username: string,
  password: string,
): Promise<{ session: SessionTokens | null; message: string }> {
  const result = await callService(ENDPOINTS.login, { username, password });
  return { session: result.ok ? result.data : null, message: result.message };
}
