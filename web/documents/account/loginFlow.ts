// Login and registration: the requests, the messages in the dialog, and what follows a
// successful sign-in (auto-sync and the server's library, Part of the sync module when present).

import type { FileEntry } from '../../globals';
import { text } from '../../shell/i18n/lookup';
import { readStoredJson, writeStored } from '../../shell/storage';
import { postJson } from '../api';
import { isValidPassword, isValidUsername } from './accountRules';
import { fieldValue, setMessageLine } from './dialogParts';
import { hideLoginModal, switchLoginTab } from './loginDialog';
import { rememberUser } from './storedUser';

const SETTLE_DELAY_MS = 1500;

interface LoginData {
  token?: unknown;
}

function after(delay: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, delay));
}

function networkError(): string {
  return text('networkErrorPleaseRetry', '网络错误，请稍后重试');
}

/** The token of a successful login answer, or null. */
async function requestLogin(username: string, password: string): Promise<{ token: string | null; message: string }> {
  const answer = await postJson<LoginData>('/auth/login', { username, password });
  const token = answer.code === 200 && typeof answer.data?.token === 'string' && answer.data.token ? answer.data.token : null;
  return { token, message: typeof answer.message === 'string' ? answer.message : '' };
}

/** The open document's editor text goes into the stored library before the server's is merged in. */
function keepOpenDocument(): string | undefined {
  const id = window.currentFileId;
  if (!id || !window.vditor) return undefined;
  const files = readStoredJson<FileEntry[]>('vditor_files', [], Array.isArray);
  const entry = files.find((file) => file.id === id);
  if (!entry) return undefined;
  entry.content = window.vditor.getValue();
  entry.lastModified = Date.now();
  writeStored('vditor_files', JSON.stringify(files));
  return entry.name;
}

/** After a sign-in: close the dialog, announce it, and bring the library in line with the service. */
async function finishSignIn(announcement: string): Promise<void> {
  hideLoginModal();
  window.showUserInfo?.();
  window.showMessage?.(announcement, 'success');
  const openName = keepOpenDocument();
  window.startAutoSync?.();
  try {
    await window.loadFilesFromServer?.(openName);
  } catch (error) {
    console.error('Failed to load files from the server after login:', error);
  }
  window.hideTopNoticeBanner?.();
}

let loggingIn = false;

/** The Login button and Enter in the login form; ignored while a login runs. */
export async function submitLogin(): Promise<void> {
  if (loggingIn) return;
  const username = fieldValue('loginUsername');
  const password = fieldValue('loginPassword');
  if (!username || !password) {
    setMessageLine('loginMessage', text('enterUsernameAndPassword', '请输入用户名和密码'), 'error');
    return;
  }
  loggingIn = true;
  try {
    const { token, message } = await requestLogin(username, password);
    if (!token) {
      setMessageLine('loginMessage', message || text('loginFailed', '登录失败'), 'error');
      return;
    }
    await rememberUser(username, token, password);
    setMessageLine('loginMessage', text('loginSuccessSyncing', '登录成功！正在同步文件...'), 'success');
    await after(SETTLE_DELAY_MS);
    await finishSignIn(text('loginSuccessStartSync', '登录成功，开始同步文件'));
  } catch (error) {
    console.error('登录错误:', error);
    setMessageLine('loginMessage', networkError(), 'error');
  } finally {
    loggingIn = false;
  }
}

function registrationRefusal(username: string, password: string): string | null {
  if (!username || !password) return text('enterUsernameAndPassword', '请输入用户名和密码');
  if (!isValidUsername(username)) return text('usernameInvalid', '用户名格式不正确');
  if (!isValidPassword(password)) return text('passwordInvalid', '密码长度不正确');
  return null;
}

async function loginAfterRegistration(username: string, password: string): Promise<void> {
  const { token } = await requestLogin(username, password);
  setMessageLine('registerMessage', text('registerSuccessAutoLogin', '注册成功！自动登录中...'), 'success');
  if (token) await rememberUser(username, token, password);
  await after(SETTLE_DELAY_MS);
  if (token) await finishSignIn(text('registerSuccessStartSync', '注册成功，开始同步文件'));
  else switchLoginTab('login');
}

async function loginExistingUser(username: string, password: string): Promise<void> {
  setMessageLine('registerMessage', text('userExistsTryingLogin', '用户已存在，正在尝试登录...'), 'plain');
  const { token } = await requestLogin(username, password);
  if (!token) {
    setMessageLine('registerMessage', text('userExistsPasswordIncorrect', '用户已存在，密码错误，请前往登录'), 'error');
    await after(SETTLE_DELAY_MS);
    switchLoginTab('login');
    return;
  }
  await rememberUser(username, token, password);
  setMessageLine('registerMessage', text('autoLoginSuccess', '账户已存在，自动登录成功！'), 'success');
  await after(SETTLE_DELAY_MS);
  await finishSignIn(text('loginSuccessStartSync', '登录成功，开始同步文件'));
}

let registering = false;

/** The Register button and Enter in the register form; ignored while a registration runs. */
export async function submitRegister(): Promise<void> {
  if (registering) return;
  const username = fieldValue('registerUsername');
  const password = fieldValue('registerPassword');
  const inviteCode = fieldValue('registerInviteCode');
  const refusal = registrationRefusal(username, password);
  if (refusal) {
    setMessageLine('registerMessage', refusal, 'error');
    return;
  }
  registering = true;
  try {
    const answer = await postJson('/auth/register', { username, password, ...(inviteCode && { invite_code: inviteCode }) });
    if (answer.code === 200) await loginAfterRegistration(username, password);
    else if (answer.code === 409) await loginExistingUser(username, password);
    else setMessageLine('registerMessage', (typeof answer.message === 'string' && answer.message) || text('registerFailed', '注册失败'), 'error');
  } catch (error) {
    console.error('注册错误:', error);
    setMessageLine('registerMessage', networkError(), 'error');
  } finally {
    registering = false;
  }
}
