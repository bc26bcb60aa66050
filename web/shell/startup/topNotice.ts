// The top notice banner: the guest notice and the network-error notice, one at a time.

import { byId } from '../dom';
import { isEnglish } from '../i18n/lookup';
import { setSanitizedHtml } from '../sanitizer';
import { requestLoginDialog } from '../../documents/api/storedUser';
import { readStored, writeStored } from '../storage';
import { STORAGE_KEYS } from '../storageKeys';

const GUEST_DISMISSED_KEY = STORAGE_KEYS.guestNoticeDismissed;
const NETWORK_ERROR_TEXT = '网络异常，请检查网络连接';

let shownType: string | null = null;
let closeBound = false;
let connectivityBound = false;

/**
 * Shows a notice of the given type, replacing any other. The text is plain text unless
 * `isMarkup` is set, which only the program's own fixed notices use; even then it is sanitized.
 */
export function showTopNoticeBanner(type: string, text: string, iconClass: string, isMarkup = false): void {
  if (type === 'guest' && readStored(GUEST_DISMISSED_KEY) === 'true') return;
  const banner = byId('topNoticeBanner');
  if (!banner) return;
  banner.className = `top-notice-banner type-${type}`;
  const icon = banner.querySelector('.notice-icon');
  if (icon) icon.className = `notice-icon ${iconClass}`;
  const textNode = banner.querySelector('.notice-text');
  if (textNode) {
    if (isMarkup) setSanitizedHtml(textNode, text);
    else textNode.textContent = text;
  }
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

export function showGuestNoticeBanner(): void {
  const markup = isEnglish()
    ? 'As a guest user, uploaded images and files are kept for only 2 hours. <a id="guestBannerLoginLink">Log in</a> for permanent storage and automatic server sync. <a id="guestBannerDismissLink">Don\'t remind again</a>'
    : '未登录用户，上传的图片和文件仅保证保存2小时，<a id="guestBannerLoginLink">登录</a>后永久保存，且文件自动同步到服务器。<a id="guestBannerDismissLink">不再提醒</a>';
  showTopNoticeBanner('guest', markup, 'fas fa-info-circle', true);
  setTimeout(() => {
    const login = byId('guestBannerLoginLink');
    if (login) login.onclick = requestLoginDialog;
    const dismiss = byId('guestBannerDismissLink');
    if (dismiss) dismiss.onclick = dismissGuestNotice;
  }, 100);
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
