// The login/register dialog: its two tabs, the live hints under the register fields and the
// strength meter. Submitting is loginFlow.ts.

import { openDialog, type Dialog } from '../../shell/dialogs/dialog';
import { byId, el } from '../../shell/dom';
import type { DictionaryKey } from '../../shell/i18n';
import { label, text } from '../../shell/i18n/lookup';
import { showMessage } from '../../shell/messages';
import { hideTopNoticeBanner } from '../../shell/startup/topNotice';
import { liveText } from '../library/editorContent';
import { currentEntry, dispatch } from '../library/store';
import { loadLibraryFromServer } from '../tree/startDocument';
import { fieldHint } from './accountRules';
import {
  button,
  fieldValue,
  fillPanel,
  formField,
  messageLine,
  modalHeader,
  setMessageLine,
  textInput,
  translated,
} from './dialogParts';
import { logIn, register } from './loginFlow';
import { loadStrengthScorer, updateStrengthMeter } from './strengthMeter';
import { hasEditor } from '../../shell/editor/component';

const OVERLAY_ID = 'loginModalOverlay';
export type LoginTab = 'register' | 'login';

function hintLine(id: string, key: DictionaryKey): HTMLElement {
  return translated('div', key, { id, className: 'field-hint' });
}

function registerForm(): HTMLElement {
  const meter = el(
    'div',
    { id: 'passwordStrengthContainer', className: 'password-strength', style: { display: 'none' } },
    [
      translated('span', 'passwordStrength', { className: 'password-strength-label' }),
      el('div', { className: 'password-strength-bar' }, [
        el('div', { id: 'passwordStrengthFill', className: 'password-strength-fill' }),
      ]),
      el('span', { id: 'passwordStrengthText', className: 'password-strength-text' }),
    ],
  );
  return el('div', { id: 'registerForm', className: 'auth-form' }, [
    formField('username', textInput('registerUsername', 'text', 'enterUsername', 'username'), [
      hintLine('registerUsernameHint', 'usernameRequirements'),
    ]),
    formField('password', textInput('registerPassword', 'password', 'enterPassword', 'new-password'), [
      hintLine('registerPasswordHint', 'passwordRequirements'),
      meter,
    ]),
    formField('inviteCode', textInput('registerInviteCode', 'text', 'enterInviteCode', 'off')),
    messageLine('registerMessage'),
    button('registerSubmitBtn', 'register', 'modal-primary-btn'),
  ]);
}

function loginForm(): HTMLElement {
  return el('div', { id: 'loginForm', className: 'auth-form', style: { display: 'none' } }, [
    formField('username', textInput('loginUsername', 'text', 'enterUsername', 'username')),
    formField('password', textInput('loginPassword', 'password', 'enterPassword', 'current-password')),
    messageLine('loginMessage'),
    button('loginSubmitBtn', 'login', 'modal-primary-btn'),
  ]);
}

function buildPanel(): Node[] {
  return [
    modalHeader('loginRegister', 'loginModalCloseBtn', 'modalTitle'),
    translated('p', 'registerNewAccount', { id: 'modalSubtitle', className: 'modal-subtitle' }),
    el('div', { className: 'auth-tabs', attrs: { role: 'tablist' } }, [
      button('registerTabBtn', 'register', 'auth-tab active'),
      button('loginTabBtn', 'login', 'auth-tab'),
    ]),
    registerForm(),
    loginForm(),
  ];
}

function setSubtitle(key: DictionaryKey): void {
  const subtitle = byId('modalSubtitle');
  if (!subtitle) return;
  subtitle.dataset.i18n = key;
  subtitle.textContent = label(key);
}

/** Shows one tab and its form, and clears that form's message line. */
export function switchLoginTab(tab: LoginTab): void {
  const showLogin = tab === 'login';
  byId('loginTabBtn')?.classList.toggle('active', showLogin);
  byId('registerTabBtn')?.classList.toggle('active', !showLogin);
  const login = byId('loginForm');
  const register = byId('registerForm');
  if (login) login.style.display = showLogin ? 'flex' : 'none';
  if (register) register.style.display = showLogin ? 'none' : 'flex';
  setSubtitle(showLogin ? 'pleaseLoginToSave' : 'registerNewAccount');
  setMessageLine(showLogin ? 'loginMessage' : 'registerMessage', '', 'plain');
}

function visibleTab(): LoginTab {
  return byId('loginForm')?.style.display === 'flex' ? 'login' : 'register';
}

function showHint(hintId: string, hint: ReturnType<typeof fieldHint>): void {
  const line = byId(hintId);
  if (!line) return;
  line.dataset.i18n = hint.key;
  line.textContent = label(hint.key);
  line.className = hint.state === 'plain' ? 'field-hint' : `field-hint ${hint.state}`;
}

function bindLiveHints(): void {
  byId('registerUsername')?.addEventListener('input', () =>
    showHint('registerUsernameHint', fieldHint('username', fieldValue('registerUsername'))),
  );
  byId('registerPassword')?.addEventListener('input', () => {
    const password = fieldValue('registerPassword');
    void loadStrengthScorer(() => updateStrengthMeter(fieldValue('registerPassword')));
    showHint('registerPasswordHint', fieldHint('password', password));
    updateStrengthMeter(password);
  });
}

const SETTLE_DELAY_MS = 1500;
let dialog: Dialog<void> | null = null;
let submitting = false;

const after = (delay: number) => new Promise<void>((resolve) => setTimeout(resolve, delay));

export function hideLoginModal(): void {
  dialog?.close();
}

/**
 * After a sign-in: the dialog closes, the sign-in is announced, and the library is brought in
 * line with the service, the open document's live text included.
 */
async function finishSignIn(announcement: string): Promise<void> {
  hideLoginModal();
  showMessage(announcement, 'success');
  const open = currentEntry();
  if (open?.type === 'file' && hasEditor())
    dispatch({ type: 'save', id: open.id, content: liveText(open), at: Date.now() });
  try {
    await loadLibraryFromServer(open?.name);
  } catch (error) {
    console.error('Failed to load files from the server after login:', error);
  }
  hideTopNoticeBanner();
}

async function submitLogin(): Promise<void> {
  const outcome = await logIn(fieldValue('loginUsername'), fieldValue('loginPassword'));
  if (!outcome.ok) {
    setMessageLine('loginMessage', outcome.message, 'error');
    return;
  }
  setMessageLine('loginMessage', text('loginSuccessSyncing', '登录成功！正在同步文件...'), 'success');
  await after(SETTLE_DELAY_MS);
  await finishSignIn(text('loginSuccessStartSync', '登录成功，开始同步文件'));
}

async function submitRegister(): Promise<void> {
  const username = fieldValue('registerUsername');
  const password = fieldValue('registerPassword');
  const outcome = await register(username, password, fieldValue('registerInviteCode'));
  switch (outcome.kind) {
    case 'refused':
      setMessageLine('registerMessage', outcome.message, 'error');
      return;
    case 'existingWrongPassword':
      setMessageLine(
        'registerMessage',
        text('userExistsPasswordIncorrect', '用户已存在，密码错误，请前往登录'),
        'error',
      );
      await after(SETTLE_DELAY_MS);
      switchLoginTab('login');
      return;
    case 'registeredOnly':
      setMessageLine('registerMessage', text('registerSuccessAutoLogin', '注册成功！自动登录中...'), 'success');
      await after(SETTLE_DELAY_MS);
      switchLoginTab('login');
      return;
    case 'existingSignedIn':
      setMessageLine('registerMessage', text('autoLoginSuccess', '账户已存在，自动登录成功！'), 'success');
      await after(SETTLE_DELAY_MS);
      await finishSignIn(text('loginSuccessStartSync', '登录成功，开始同步文件'));
      return;
    case 'registered':
      setMessageLine('registerMessage', text('registerSuccessAutoLogin', '注册成功！自动登录中...'), 'success');
      await after(SETTLE_DELAY_MS);
      await finishSignIn(text('registerSuccessStartSync', '注册成功，开始同步文件'));
  }
}

/** One submission at a time, whichever form the button or Enter came from. */
function submit(run: () => Promise<void>): void {
  if (submitting) return;
  submitting = true;
  void run().finally(() => {
    submitting = false;
  });
}

function build(): HTMLElement | null {
  const overlay = fillPanel(OVERLAY_ID, 'auth-modal', buildPanel);
  if (!overlay || overlay.dataset.bound) return overlay;
  overlay.dataset.bound = '1';
  byId('registerTabBtn')?.addEventListener('click', () => switchLoginTab('register'));
  byId('loginTabBtn')?.addEventListener('click', () => switchLoginTab('login'));
  byId('registerSubmitBtn')?.addEventListener('click', () => submit(submitRegister));
  byId('loginSubmitBtn')?.addEventListener('click', () => submit(submitLogin));
  bindLiveHints();
  overlay.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || !dialog || event.target instanceof HTMLButtonElement) return;
    event.preventDefault();
    submit(visibleTab() === 'login' ? submitLogin : submitRegister);
  });
  return overlay;
}

export function showLoginModal(): void {
  const overlay = build();
  if (!overlay) return;
  switchLoginTab('register');
  if (dialog) return;
  dialog = openDialog<void>(overlay, {
    dismissValue: undefined,
    closeButtons: [byId('loginModalCloseBtn')],
    focus: byId('registerUsername'),
  });
  void dialog.result.then(() => {
    dialog = null;
  });
}
