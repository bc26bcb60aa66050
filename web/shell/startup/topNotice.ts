// The top notice banner: the guest notice and the network-error notice, one at a time.

import { byId, el } from '../dom';
import { isEnglish } from '../i18n/lookup';
import { requestLoginDialog } from '../../documents/api/storedUser';
import { readStored, writeStored } from '../storage';
import { STORAGE_KEYS } from '../storageKeys';

const GUEST_DISMISSED_KEY = STORAGE_KEYS.guestNoticeDismissed;
const NETWORK_ERROR_TEXT = '网络异常，请检查网络连接';

let shownType: string | null = null;
let closeBound = false;
let connectivityBound = false;

/** Shows a notice of the given type, replacing any other. Strings in `content` stay plain text. */
export function showTopNoticeBanner(
  type: string,
  content: string | readonly (Node | string)[],
  iconClass: string,
): void {
  if (type === 'guest' && readStored(GUEST_DISMISSED_KEY) === 'true') return;
  const banner = byId('topNoticeBanner');
  if (!banner) return;
  banner.className = `top-notice-banner type-${type}`;
  const icon = banner.querySelector('.notice-icon');
  if (icon) icon.className = `notice-icon ${iconClass}`;
  const textNode = banner.querySelector('.notice-text');
  textNode?.replaceChildren(...(typeof content === 'string' ? [content] : content));
  banner.style.display = 'flex';
  document.body.classList.add('has-top-notice');
  shownType = type;
}

export function hideTopNoticeBanner(): void {
  const banner = byId('topNoticeBanner');
  if (banner) banner.style.display = 'none';
  document.body.classList.remove('has-top-notice');
  shownType = null;
}

function dismissGuestNotice(): void {
  writeStored(GUEST_DISMISSED_KEY, 'true');
  hideTopNoticeBanner();
}

/**
 * The guest notice's sentence with its two links, built as elements: the sanitizer prefixes the
 * ids of markup it passes ("user-content-…"), and these links are found by their ids.
 */
function guestNoticeContent(): (Node | string)[] {
  const link = (id: string, label: string, onClick: () => void) => el('a', { id, text: label, on: { click: onClick } });
  const login = requestLoginDialog;
  return isEnglish()
    ? [
        'As a guest user, uploaded images and files are kept for only 2 hours. ',
        link('guestBannerLoginLink', 'Log in', login),
        ' for permanent storage and automatic server sync. ',
        link('guestBannerDismissLink', "Don't remind again", dismissGuestNotice),
      ]
    : [
        '未登录用户，上传的图片和文件仅保证保存2小时，',
        link('guestBannerLoginLink', '登录', login),
        '后永久保存，且文件自动同步到服务器。',
        link('guestBannerDismissLink', '不再提醒', dismissGuestNotice),
      ];
}

export function showGuestNoticeBanner(): void {
  showTopNoticeBanner('guest', guestNoticeContent(), 'fas fa-info-circle');
}

export function showNetworkErrorBanner(): void {
  showTopNoticeBanner('network-error', NETWORK_ERROR_TEXT, 'fas fa-exclamation-triangle');
}

/** Binds the close button and, once per page, the connectivity events. */
export function initTopNoticeBanner(): void {
  const close = byId('topNoticeClose');
  if (close && !closeBound) {
    closeBound = true;
    close.addEventListener('click', () => {
      if (shownType === 'guest') writeStored(GUEST_DISMISSED_KEY, 'true');
      hideTopNoticeBanner();
    });
  }
  if (connectivityBound) return;
  connectivityBound = true;
  window.addEventListener('offline', showNetworkErrorBanner);
  window.addEventListener('online', () => {
    if (shownType === 'network-error') hideTopNoticeBanner();
  });
}
