// The about dialog: what the program is, its version with a manual update check in the desktop
// program, and the client downloads in a browser. Built afresh into the page's fixed overlay at
// every opening, so the texts follow the language in force.

import { PRODUCT_SITE } from '../../config';
import { platformForUserAgent, type ClientPlatform } from '../../bridge/downloadLinks';
import { isDesktopProgram } from '../../bridge/shellInterface';
import { checkNativeAppVersionUpdate, getClientDownloadLinks, getCurrentAppVersion } from '../../bridge/versionCheck';
import { openDialog } from '../dialogs/dialog';
import { byId, el } from '../dom';
import type { DictionaryKey } from '../i18n';
import { label } from '../i18n/lookup';
import { showMessage } from '../messages/notices';

const PLATFORM_BUTTONS: readonly { platform: ClientPlatform; id: string; textKey: DictionaryKey }[] = [
  { platform: 'windows', id: 'aboutDownloadWindowsBtn', textKey: 'downloadWindowsExe' },
  { platform: 'macos', id: 'aboutDownloadMacBtn', textKey: 'downloadMacDmg' },
  { platform: 'linuxAppImage', id: 'aboutDownloadLinuxAppImageBtn', textKey: 'downloadLinuxAppImage' },
  { platform: 'linuxDeb', id: 'aboutDownloadLinuxDebBtn', textKey: 'downloadLinuxDeb' },
  { platform: 'android', id: 'aboutDownloadAndroidBtn', textKey: 'downloadAndroidApk' },
];

function outsideLink(href: string, text: string, id?: string): HTMLElement {
  return el('a', {
    id,
    className: 'btn btn-secondary',
    text,
    attrs: { href, target: '_blank', rel: 'noopener noreferrer' },
  });
}

async function checkForUpdate(button: HTMLButtonElement): Promise<void> {
  if (button.disabled) return;
  button.disabled = true;
  button.textContent = label('checkingUpdate');
  try {
    const answer = await checkNativeAppVersionUpdate({ force: true });
    if (answer?.code !== 200) showMessage(label('checkUpdateFailed'), 'error');
    else if (answer.data?.status === 'already-latest') showMessage(label('alreadyLatestVersion'), 'success');
  } catch (error) {
    console.error('Manual update check failed:', error);
    showMessage(label('checkUpdateFailed'), 'error');
  } finally {
    button.disabled = false;
    button.textContent = label('checkUpdate');
  }
}

function nativeUpdateSection(): HTMLElement {
  const check = el('button', {
    id: 'checkUpdateBtn',
    className: 'btn btn-primary',
    text: label('checkUpdate'),
    attrs: { type: 'button' },
  });
  check.addEventListener('click', () => void checkForUpdate(check));
  return el('div', { id: 'aboutNativeUpdateSection', className: 'about-section' }, [
    el('span', { text: `${label('currentVersion')}: ` }),
    el('strong', { id: 'currentVersionValue', text: getCurrentAppVersion() || '0.0.0' }),
    ' ',
    check,
  ]);
}

function browserDownloadSection(): HTMLElement {
  const links = getClientDownloadLinks();
  const recommended = platformForUserAgent(navigator.userAgent);
  const recommendedButton = PLATFORM_BUTTONS.find((entry) => entry.platform === recommended);
  return el('div', { id: 'aboutBrowserDownloadSection', className: 'about-section' }, [
    el('h4', { text: label('supportedPlatforms') }),
    el('p', { text: label('supportedPlatformsHint') }),
    outsideLink(
      links[recommended] || links.windows,
      label(recommendedButton?.textKey ?? 'downloadRecommendedClient'),
      'aboutRecommendedDownloadBtn',
    ),
    el(
      'div',
      { className: 'about-download-grid' },
      PLATFORM_BUTTONS.filter((entry) => entry.platform !== recommended).map((entry) =>
        outsideLink(links[entry.platform], label(entry.textKey), entry.id),
      ),
    ),
  ]);
}

/** Shows the about dialog; it closes with its close button, Escape or a click beside it. */
export function showAboutDialog(): void {
  const overlay = byId('aboutModalOverlay');
  if (!overlay) return;
  const close = el('button', {
    id: 'closeAboutBtn',
    className: 'modal-close',
    text: '×',
    attrs: { type: 'button', title: label('close') },
  });
  const panel = el('div', { className: 'modal about-modal' }, [
    el('div', { className: 'modal-header' }, [el('h3', { text: label('about') }), close]),
    el('h2', { text: label('pageTitle') }),
    el('p', { text: label('author') }),
    el('p', { text: label('description') }),
    outsideLink(`${PRODUCT_SITE}/intro.html`, label('featureIntro')),
    isDesktopProgram() ? nativeUpdateSection() : browserDownloadSection(),
    el('p', { className: 'about-record', text: `${label('icpRecordLabel')}${label('icpRecord')}` }),
    el('p', { className: 'about-record', text: `${label('appRecordLabel')}${label('appRecord')}` }),
  ]);
  overlay.replaceChildren(panel);
  openDialog<void>(overlay, { dismissValue: undefined, closeButtons: [close] });
}
