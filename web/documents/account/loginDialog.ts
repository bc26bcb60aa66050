// The login/register dialog: its two tabs, the live hints under the register fields and the
// strength meter. Submitting is loginFlow.ts.

import { byId, el } from '../../shell/dom';
import type { DictionaryKey } from '../../shell/i18n';
import { label } from '../../shell/i18n/lookup';
import { fieldHint } from './accountRules';
import {
  bindDismissal,
  button,
  fieldValue,
  fillPanel,
  formField,
  isShown,
  messageLine,
  modalHeader,
  setMessageLine,
  textInput,
  translated,
} from './dialogParts';
import { submitLogin, submitRegister } from './loginFlow';
import { loadStrengthScorer, updateStrengthMeter } from './strengthMeter';

const OVERLAY_ID = 'loginModalOverlay';
export type LoginTab = 'register' | 'login';

function hintLine(id: string, key: DictionaryKey): HTMLElement {
  return translated('div', key, { id, className: 'field-hint' });
}

function registerForm(): HTMLElement {
  const meter = el('div', { id: 'passwordStrengthContainer', className: 'password-strength', style: { display: 'none' } }, [
    translated('span', 'passwordStrength', { className: 'password-strength-label' }),
    el('div', { className: 'password-strength-bar' }, [el('div', { id: 'passwordStrengthFill', className: 'password-strength-fill' })]),
    el('span', { id: 'passwordStrengthText', className: 'password-strength-text' }),
  ]);
  return el('div', { id: 'registerForm', className: 'auth-form' }, [
    formField('username', textInput('registerUsername', 'text', 'enterUsername', 'username'), [hintLine('registerUsernameHint', 'usernameRequirements')]),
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
  byId('registerUsername')?.addEventListener('input', () => showHint('registerUsernameHint', fieldHint('username', fieldValue('registerUsername'))));
  byId('registerPassword')?.addEventListener('input', () => {
    const password = fieldValue('registerPassword');
    void loadStrengthScorer();
    showHint('registerPasswordHint', fieldHint('password', password));
    updateStrengthMeter(password);
  });
}

function overlay(): HTMLElement | null {
  return byId(OVERLAY_ID);
}

export function showLoginModal(): void {
  const dialog = overlay();
  if (!dialog) return;
  switchLoginTab('register');
  dialog.classList.add('show');
  byId('registerUsername')?.focus();
}

export function hideLoginModal(): void {
  overlay()?.classList.remove('show');
}

/** Builds the dialog once and binds its controls; Enter submits the visible form. */
export function installLoginDialog(): void {
  const dialog = fillPanel(OVERLAY_ID, 'auth-modal', buildPanel);
  if (!dialog) return;
  bindDismissal(dialog, ['loginModalCloseBtn'], hideLoginModal);
  byId('registerTabBtn')?.addEventListener('click', () => switchLoginTab('register'));
  byId('loginTabBtn')?.addEventListener('click', () => switchLoginTab('login'));
  byId('registerSubmitBtn')?.addEventListener('click', () => void submitRegister());
  byId('loginSubmitBtn')?.addEventListener('click', () => void submitLogin());
  bindLiveHints();
  dialog.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || !isShown(dialog) || event.target instanceof HTMLButtonElement) return;
    event.preventDefault();
    void (visibleTab() === 'login' ? submitLogin() : submitRegister());
  });
}
