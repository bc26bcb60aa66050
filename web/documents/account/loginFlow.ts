// Login and registration as operations: the requests, the account rules, and the sign-in. They
// answer what happened; the login dialog shows it.

import { text } from '../../shell/i18n/lookup';
import { requestFailureText } from '../api/decoding';
import { requestLogin } from '../api/login';
import { ENDPOINTS } from '../api/endpoints';
import { callService } from '../api/serviceCall';
import { rememberUser } from '../api/storedUser';
import { isValidPassword, isValidUsername } from './accountRules';

export type LoginOutcome = { ok: true } | { ok: false; message: string };

/** Logs in; on success the user is signed in on this page. */
export async function logIn(username: string, password: string): Promise<LoginOutcome> {
  if (!username || !password) return { ok: false, message: text('enterUsernameAndPassword', '请输入用户名和密码') };
  try {
    const { session, message } = await requestLogin(username, password);
    if (!session) return { ok: false, message: message || text('loginFailed', '登录失败') };
    rememberUser(username, session);
    return { ok: true };
  } catch (error) {
    console.error('登录错误:', error);
    return { ok: false, message: requestFailureText(error) };
  }
}

export type RegisterOutcome =
  /** Registered and signed in. */
  | { kind: 'registered' }
  /** Registered, but the login that follows failed: the user logs in by hand. */
  | { kind: 'registeredOnly' }
  /** The name was taken and the password fitted: signed in to that account. */
  | { kind: 'existingSignedIn' }
  | { kind: 'existingWrongPassword' }
  | { kind: 'refused'; message: string };

function registrationRefusal(username: string, password: string): string | null {
  if (!username || !password) return text('enterUsernameAndPassword', '请输入用户名和密码');
  if (!isValidUsername(username)) return text('usernameInvalid', '用户名格式不正确');
  if (!isValidPassword(password)) return text('passwordInvalid', '密码长度不正确');
  return null;
}

/** Registers (a taken name is tried as a login) and signs the user in when that works. */
export async function register(username: string, password: string, inviteCode: string): Promise<RegisterOutcome> {
  const refusal = registrationRefusal(username, password);
  if (refusal) return { kind: 'refused', message: refusal };
  try {
    const answer = await callService(ENDPOINTS.register, {
      username,
      password,
      ...(inviteCode && { invite_code: inviteCode }),
    });
    if (answer.code === 200)
      return (await logIn(username, password)).ok ? { kind: 'registered' } : { kind: 'registeredOnly' };
    if (answer.code === 409)
      return (await logIn(username, password)).ok ? { kind: 'existingSignedIn' } : { kind: 'existingWrongPassword' };
    return {
      kind: 'refused',
      message: answer.message || text('registerFailed', '注册失败'),
    };
  } catch (error) {
    console.error('注册错误:', error);
    return { kind: 'refused', message: requestFailureText(error) };
  }
}
