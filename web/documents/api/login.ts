// The requests that open a session, used by the login dialog, token renewal and the password
// change alike.

import { postJson } from './requests';
import type { ServiceAnswer } from './responses';
import type { SessionTokens } from './userRecord';

/** The tokens of a successful answer that opens or renews a session, or null. */
export function sessionTokensOf(answer: ServiceAnswer): SessionTokens | null {
  const data = (answer.data ?? {}) as { token?: unknown; renewal_token?: unknown };
  const token = data.token;
  const renewalToken = data.renewal_token;
  if (answer.code !== 200 || typeof token !== 'string' || !token) return null;
  // A service without renewal tokens still logs in; the session then ends with its token.
  return typeof renewalToken === 'string' && renewalToken ? { token, renewalToken } : { token };
}

/** The session of a successful login, or null with the service's message. */
export async function requestLogin(
  username: string,
  password: string,
): Promise<{ session: SessionTokens | null; message: string }> {
  const answer = await postJson('/auth/login', { username, password });
  return { session: sessionTokensOf(answer), message: typeof answer.message === 'string' ? answer.message : '' };
}
