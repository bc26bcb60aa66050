// The notice shown when the service limits the request rate: a topmost layer with a card that
// names the server's reason and, for a guest, offers the login (a login raises the limit).

import { el } from '../../shell/dom';
import { isEnglish } from '../../shell/i18n/lookup';
import { currentUser, requestLoginDialog } from './storedUser';

const NOTICE_ID = 'rateLimitNotice';

function texts(english: boolean) {
  return english
    ? {
        title: 'Rate Limit Exceeded',
        fallback: 'Too many requests. Please try again later.',
        tip: 'Tip: Log in to get higher rate limits.',
        login: 'Log In',
        ok: 'OK',
      }
    : {
        title: '请求过于频繁',
        fallback: '您的操作太频繁了，请稍后再试。',
        tip: '提示：登录账号可获得更高的请求额度。',
        login: '去登录',
        ok: '知道了',
      };
}

/** Shows the notice with the server's message (as text); a notice already shown is replaced. */
export function showRateLimitNotice(serverMessage: unknown): void {
  document.getElementById(NOTICE_ID)?.remove();
  const words = texts(isEnglish());
  const close = () => layer.remove();
  const guestTip = currentUser()
    ? null
    : el('div', { className: 'rate-limit-tip' }, [
        el('p', { text: words.tip }),
        el('button', {
          className: 'rate-limit-login',
          text: words.login,
          attrs: { type: 'button' },
          on: {
            click: () => {
              close();
              requestLoginDialog();
            },
          },
        }),
      ]);
  const card = el('div', { className: 'rate-limit-card', attrs: { role: 'alertdialog' } }, [
    el('div', { className: 'rate-limit-icon', text: '⏱️' }),
    el('h3', { text: words.title }),
    el('p', {
      className: 'rate-limit-message',
      text: typeof serverMessage === 'string' && serverMessage ? serverMessage : words.fallback,
    }),
    guestTip,
    el('button', { className: 'rate-limit-ok', text: words.ok, attrs: { type: 'button' }, on: { click: close } }),
  ]);
  const layer = el('div', { id: NOTICE_ID, className: 'rate-limit-layer' }, [card]);
  layer.addEventListener('click', (event) => {
    if (event.target === layer) close();
  });
  document.body.append(layer);
}
