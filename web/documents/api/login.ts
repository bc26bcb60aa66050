// The one login request, used by the login dialog and by token renewal alike.

import { postJson } from './requests';

/** The token of a successful login, or null with the service's message. */
export async function requestLogin(
  username: string,
  password: string,
): Promise<{ token: string | null; message: string }> {
  const answer = await postJson<{ token?: unknown }>('/auth/login', { username, password });
  const token =
    answer.code === 200 && typeof answer.data?.token === 'string' && answer.data.token ? answer.data.token : null;
  return { token, message: typeof answer.message === 'string' ? answer.message : '' };
}
